/*
 * Pins down the fixed information text without repeating it whole. One test counts its characters
 * and line breaks, the other compares its beginning, its end and two places where empty lines meet
 * the words.
 */
#include "info_window/information_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace lurrin {
namespace {

// Moves on by one unit after a match, so overlapping matches count: three breaks in a row hold two
// double breaks.
std::size_t count(const std::u16string& text, std::u16string_view what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::u16string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(InformationText, Has973CharactersIn20LinesWithCrLfBreaksAndNoneAtTheEnd) {
    const std::u16string text = informationText();
    EXPECT_EQ(text.size(), 973u);
    // Equal counts for the pair, for LF and for CR mean that neither stands alone anywhere.
    EXPECT_EQ(count(text, u"\r\n"), 19u);
    EXPECT_EQ(count(text, u"\n"), 19u);
    EXPECT_EQ(count(text, u"\r"), 19u);
    EXPECT_EQ(count(text, u"\r\n\r\n"), 6u);  // six empty lines, two of them in one run
    EXPECT_EQ(count(text, u"\r\n\r\n\r\n"), 1u);
    EXPECT_NE(text.substr(text.size() - 2), u"\r\n");
}

TEST(InformationText, StartsAndEndsWithTheGuidesOwnWords) {
    const std::u16string text = informationText();
    // A reverse search from position 0 can match only there, which makes this a test of the
    // prefix.
    EXPECT_EQ(text.rfind(u"When you register your site with a search engine the search engine "
                         u"automatically sends \r\na program that looks",
                         0),
              0u);
    const std::u16string_view last =
        u"\r\nspelling mistakes  as well as  products and services offered by your web page. ";
    // Stops the test here if the text is too short, since the subtraction below would wrap around.
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(std::u16string_view(text).substr(text.size() - last.size()), last);
    EXPECT_NE(text.find(u"about your web site\r\n\r\n\r\nTo get the best"), std::u16string::npos);
    EXPECT_NE(text.find(u"(Length limit - 69 characters) \r\n\r\nMeta Tag Description\r\n"),
              std::u16string::npos);
}

}  // namespace
}  // namespace lurrin
