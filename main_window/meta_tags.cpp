/*
 * Lays fixed markup and the three inputs out in order, for joinPieces to turn into one string.
 */
#include "main_window/meta_tags.h"

namespace lurrin {

namespace {

// What stands around the three contents, each piece written at once.
constexpr std::u16string_view kBeforeTitle = u"<meta name=\"title\" content=\"";
// Also closes the title element, so the order of the pieces matters.
constexpr std::u16string_view kBeforeDescription = u"\">\r\n<meta name=\"description\" content=\"";
constexpr std::u16string_view kBeforeKeywords = u"\">\r\n<meta name=\"keywords\" content=\"";
constexpr std::u16string_view kAfterKeywords = u"\">";

}  // namespace

std::u16string composeMetaTags(std::u16string_view title, std::u16string_view description,
                               std::u16string_view keywords, EscapePath path) {
    // True marks an input for escaping; escaping the markup as well would spoil its own quotes and
    // brackets.
    const TextPiece pieces[] = {{kBeforeTitle},      {title, true},     {kBeforeDescription},
                                {description, true}, {kBeforeKeywords}, {keywords, true},
                                {kAfterKeywords}};
    return joinPieces(pieces, path);
}

}  // namespace lurrin
