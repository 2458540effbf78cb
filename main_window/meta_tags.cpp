#include "main_window/meta_tags.h"

#include <array>

namespace lurrin {

namespace {

constexpr std::u16string_view kTitlePrefix = u"<meta name=\"title\" content=\"";
constexpr std::u16string_view kDescriptionPrefix = u"<meta name=\"description\" content=\"";
constexpr std::u16string_view kKeywordsPrefix = u"<meta name=\"keywords\" content=\"";
constexpr std::u16string_view kElementEnd = u"\">";
constexpr std::u16string_view kLineBreak = u"\r\n";
constexpr std::u16string_view kSpecialCharacters = u"&\"<>";

std::u16string_view entityFor(char16_t c) {
    switch (c) {
        case u'&':
            return u"&amp;";
        case u'"':
            return u"&quot;";
        case u'<':
            return u"&lt;";
        default:
            return u"&gt;";
    }
}

// Appends whole runs of ordinary characters at a time; most input has nothing to escape.
void appendEscaped(std::u16string& out, std::u16string_view text) {
    std::size_t runStart = 0;
    for (std::size_t i = text.find_first_of(kSpecialCharacters); i != std::u16string_view::npos;
         i = text.find_first_of(kSpecialCharacters, i + 1)) {
        out.append(text.substr(runStart, i - runStart));
        out.append(entityFor(text[i]));
        runStart = i + 1;
    }
    out.append(text.substr(runStart));
}

}  // namespace

std::u16string escapeAttribute(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

std::u16string composeMetaTags(std::u16string_view title, std::u16string_view description,
                               std::u16string_view keywords) {
    const std::array<std::u16string_view, 3> prefixes{kTitlePrefix, kDescriptionPrefix,
                                                      kKeywordsPrefix};
    const std::array<std::u16string_view, 3> contents{title, description, keywords};

    std::size_t size = 2 * kLineBreak.size();
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        size += prefixes[i].size() + contents[i].size() + kElementEnd.size();
    }
    std::u16string out;
    out.reserve(size);
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        if (i > 0) out.append(kLineBreak);
        out.append(prefixes[i]);
        appendEscaped(out, contents[i]);
        out.append(kElementEnd);
    }
    return out;
}

}  // namespace lurrin
