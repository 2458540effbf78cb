#include "main_window/meta_tags.h"

#include <gtest/gtest.h>

#include "case_name.h"

#include <string>

namespace lurrin {
namespace {

struct EscapeCase {
    const char* name;
    std::u16string input;
    std::u16string expected;
    friend void PrintTo(const EscapeCase& row, std::ostream* out) { *out << row.name; }
};

class EscapeAttribute : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeAttribute, GivesWhatTheBrowserShouldShow) {
    EXPECT_EQ(escapeAttribute(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeAttribute,
    testing::Values(EscapeCase{"Empty", u"", u""},
                    EscapeCase{"PlainTextUntouched", u"  My Page \u00e9\U0001F600 ",
                               u"  My Page \u00e9\U0001F600 "},
                    EscapeCase{"DoubleQuote", u"say \"hi\"", u"say &quot;hi&quot;"},
                    EscapeCase{"Ampersand", u"Tom & Jerry", u"Tom &amp; Jerry"},
                    EscapeCase{"AngleBrackets", u"<b>", u"&lt;b&gt;"},
                    EscapeCase{"EntityIsNotEscapedTwice", u"&amp;", u"&amp;amp;"},
                    EscapeCase{"SingleQuoteAndTabKept", u"it's\t", u"it's\t"},
                    EscapeCase{"OnlySpecials", u"&\"<>", u"&amp;&quot;&lt;&gt;"}),
    CaseName());

TEST(EscapeAttributeInLongText, FindsASpecialCharacterWhereverItStands) {
    // Long text is tested in blocks; a character at a block's edge must not slip through.
    for (std::size_t length : {127u, 128u, 129u, 256u, 300u}) {
        for (std::size_t at = 0; at < length; ++at) {
            std::u16string text(length, u'a');
            text[at] = u'>';
            const std::u16string expected =
                std::u16string(at, u'a') + u"&gt;" + std::u16string(length - at - 1, u'a');
            ASSERT_EQ(escapeAttribute(text), expected) << "length " << length << " at " << at;
        }
    }
}

TEST(EscapeAttributeInLongText, LeavesNearMissesAlone) {
    // Characters a bit or a byte away from the escaped ones.
    const std::u16string_view nearMisses = u"$*6.4:=?\u0122\u0126\u013c\u013e\u2026";
    std::u16string text;
    for (int i = 0; i < 40; ++i) text.append(nearMisses);
    EXPECT_EQ(escapeAttribute(text), text);
}

TEST(ComposeMetaTags, EmptyInputsGiveThreeEmptyElementsOf103Characters) {
    const std::u16string out = composeMetaTags(u"", u"", u"");
    EXPECT_EQ(out,
              u"<meta name=\"title\" content=\"\">\r\n"
              u"<meta name=\"description\" content=\"\">\r\n"
              u"<meta name=\"keywords\" content=\"\">");
    EXPECT_EQ(out.size(), 103u);
}

TEST(ComposeMetaTags, InputsStandAsTypedInTitleDescriptionKeywordsOrder) {
    const std::u16string out = composeMetaTags(u" Home ", u"A Page", u"a,b, c");
    EXPECT_EQ(out,
              u"<meta name=\"title\" content=\" Home \">\r\n"
              u"<meta name=\"description\" content=\"A Page\">\r\n"
              u"<meta name=\"keywords\" content=\"a,b, c\">");
    EXPECT_EQ(out.size(), 103u + 6 + 6 + 6);
}

TEST(ComposeMetaTags, EachInputIsEscapedInsideItsOwnAttribute) {
    EXPECT_EQ(composeMetaTags(u"\"Q\"", u"R&D", u"<x>"),
              u"<meta name=\"title\" content=\"&quot;Q&quot;\">\r\n"
              u"<meta name=\"description\" content=\"R&amp;D\">\r\n"
              u"<meta name=\"keywords\" content=\"&lt;x&gt;\">");
}

TEST(ComposeMetaTags, VeryLongKeywordsArriveWhole) {
    std::u16string keywords(16u << 20, u'k');
    keywords[12345] = u'&';
    const std::u16string out = composeMetaTags(u"t", u"d", keywords);
    ASSERT_EQ(out.size(), 103u + 2 + keywords.size() + 4);
    const std::u16string_view tail(out.data() + out.size() - 10, 10);
    EXPECT_EQ(tail, u"kkkkkkkk\">");
    EXPECT_EQ(out.find(u"&amp;"), out.find(u"content=\"k") + 9 + 12345);
}

}  // namespace
}  // namespace lurrin
