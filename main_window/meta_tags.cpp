#include "main_window/meta_tags.h"

#include <array>

namespace lurrin {

namespace {

constexpr std::u16string_view kTitlePrefix = u"<meta name=\"title\" content=\"";
constexpr std::u16string_view kDescriptionPrefix = u"<meta name=\"description\" content=\"";
constexpr std::u16string_view kKeywordsPrefix = u"<meta name=\"keywords\" content=\"";
constexpr std::u16string_view kElementEnd = u"\">";
constexpr std::u16string_view kLineBreak = u"\r\n";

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

// Long text is tested in blocks, and a block with a special character in smaller blocks, so
// that only short stretches are looked at one character at a time.
constexpr std::size_t kBlock = 128;
constexpr std::size_t kSubBlock = 32;

// '"' and '&' differ only in bit 2, '<' and '>' only in bit 1: two tests find all four.
constexpr bool isSpecial(char16_t c) {
    return ((c | 0x04) == u'&') | ((c | 0x02) == u'>');
}

// A fixed size and no branch in the loop, so that the compiler can vectorize the test.
template <std::size_t size>
bool hasSpecial(const char16_t* block) {
    unsigned found = 0;
    for (std::size_t i = 0; i < size; ++i) found |= static_cast<unsigned>(isSpecial(block[i]));
    return found != 0;
}

// The text between special characters is appended in whole runs.
void appendEscaped(std::u16string& out, std::u16string_view text) {
    const char16_t* const data = text.data();
    std::size_t runStart = 0;
    auto escapeWithin = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (!isSpecial(data[i])) continue;
            out.append(data + runStart, i - runStart);
            out.append(entityFor(data[i]));
            runStart = i + 1;
        }
    };
    std::size_t at = 0;
    for (; at + kBlock <= text.size(); at += kBlock) {
        if (!hasSpecial<kBlock>(data + at)) continue;
        for (std::size_t sub = at; sub < at + kBlock; sub += kSubBlock) {
            if (hasSpecial<kSubBlock>(data + sub)) escapeWithin(sub, sub + kSubBlock);
        }
    }
    escapeWithin(at, text.size());
    out.append(data + runStart, text.size() - runStart);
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
