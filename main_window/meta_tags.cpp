#include "main_window/meta_tags.h"

#include <cstddef>
#include <cstring>

namespace lurrin {

namespace {

// What stands around the three contents, each piece written at once.
constexpr std::u16string_view kBeforeTitle = u"<meta name=\"title\" content=\"";
constexpr std::u16string_view kBeforeDescription = u"\">\r\n<meta name=\"description\" content=\"";
constexpr std::u16string_view kBeforeKeywords = u"\">\r\n<meta name=\"keywords\" content=\"";
constexpr std::u16string_view kAfterKeywords = u"\">";

char16_t* write(char16_t* out, std::u16string_view text) {
    std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
    return out + text.size();
}

}  // namespace

std::u16string composeMetaTags(std::u16string_view title, std::u16string_view description,
                               std::u16string_view keywords, EscapePath path) {
    // The exact size, escapes included, so that the text is written once, into its place.
    const std::size_t titleSize = escapedSize(title, path);
    const std::size_t descriptionSize = escapedSize(description, path);
    const std::size_t keywordsSize = escapedSize(keywords, path);
    const std::size_t size = kBeforeTitle.size() + titleSize + kBeforeDescription.size() +
                             descriptionSize + kBeforeKeywords.size() + keywordsSize +
                             kAfterKeywords.size();
    std::u16string out;
    if (keywordsSize == keywords.size()) {
        // Keywords that need no escape, the usual case, are copied whole, and the string is
        // built by appending, without first being filled with zeros.
        const auto content = [&](std::u16string_view text, std::size_t escaped) {
            if (escaped == text.size()) {
                out.append(text);
            } else {
                appendEscaped(out, text, escaped, path);
            }
        };
        out.reserve(size);
        out.append(kBeforeTitle);
        content(title, titleSize);
        out.append(kBeforeDescription);
        content(description, descriptionSize);
        out.append(kBeforeKeywords).append(keywords).append(kAfterKeywords);
        return out;
    }
    const auto content = [&](char16_t* at, std::u16string_view text, std::size_t escaped) {
        return escaped == text.size() ? write(at, text) : writeEscaped(at, text, path);
    };
    out.resize(size);
    char16_t* at = content(write(out.data(), kBeforeTitle), title, titleSize);
    at = content(write(at, kBeforeDescription), description, descriptionSize);
    write(content(write(at, kBeforeKeywords), keywords, keywordsSize), kAfterKeywords);
    return out;
}

}  // namespace lurrin
