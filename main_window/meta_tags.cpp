#include "main_window/meta_tags.h"

#include <array>
#include <cstddef>

namespace lurrin {

namespace {

constexpr std::array<std::u16string_view, 3> kStarts{u"<meta name=\"title\" content=\"",
                                                     u"<meta name=\"description\" content=\"",
                                                     u"<meta name=\"keywords\" content=\""};
constexpr std::u16string_view kEnd = u"\">";
constexpr std::u16string_view kLineBreak = u"\r\n";

}  // namespace

std::u16string composeMetaTags(std::u16string_view title, std::u16string_view description,
                               std::u16string_view keywords, EscapePath path) {
    const std::array<std::u16string_view, 3> contents{title, description, keywords};
    // The exact size, escapes included, so that the text is written once, into its place.
    std::array<std::size_t, 3> escaped{};
    std::size_t size = 2 * kLineBreak.size();
    for (std::size_t i = 0; i < contents.size(); ++i) {
        escaped[i] = escapedSize(contents[i], path);
        size += kStarts[i].size() + escaped[i] + kEnd.size();
    }
    std::u16string out;
    out.reserve(size);
    for (std::size_t i = 0; i < contents.size(); ++i) {
        if (i > 0) out.append(kLineBreak);
        out.append(kStarts[i]);
        appendEscaped(out, contents[i], escaped[i], path);
        out.append(kEnd);
    }
    return out;
}

}  // namespace lurrin
