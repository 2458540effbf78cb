#include "main_window/meta_tags.h"

#include <cstddef>

namespace lurrin {

namespace {

// What stands around the three contents, each piece written at once.
constexpr std::u16string_view kBeforeTitle = u"<meta name=\"title\" content=\"";
constexpr std::u16string_view kBeforeDescription = u"\">\r\n<meta name=\"description\" content=\"";
constexpr std::u16string_view kBeforeKeywords = u"\">\r\n<meta name=\"keywords\" content=\"";
constexpr std::u16string_view kAfterKeywords = u"\">";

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
    out.reserve(size);
    // Text that needs no escape, the usual case, is copied whole; only where escapes go is the
    // string first filled with zeros, then written over.
    const auto content = [&](std::u16string_view text, std::size_t escaped) {
        if (escaped == text.size()) {
            out.append(text);
        } else {
            const std::size_t at = out.size();
            out.resize(at + escaped);
            writeEscaped(out.data() + at, text, path);
        }
    };
    out.append(kBeforeTitle);
    content(title, titleSize);
    out.append(kBeforeDescription);
    content(description, descriptionSize);
    out.append(kBeforeKeywords);
    content(keywords, keywordsSize);
    out.append(kAfterKeywords);
    return out;
}

}  // namespace lurrin
