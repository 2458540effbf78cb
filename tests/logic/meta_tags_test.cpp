#include "main_window/meta_tags.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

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

std::u16string_view entityOf(char16_t c) {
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

TEST(EscapeAttributeInLongText, FindsEachSpecialCharacterWhereverItStands) {
    // Long text is looked at in groups of units, of more than one width; a character at a
    // group's edge, or in the last units after the groups, must not slip through, and each of
    // the four must get its own entity there.
    for (const char16_t special : std::u16string_view(u"&\"<>")) {
        for (std::size_t length : {31u, 33u, 63u, 64u, 65u, 127u, 128u, 129u, 300u}) {
            for (std::size_t at = 0; at < length; ++at) {
                std::u16string text(length, u'a');
                text[at] = special;
                const std::u16string expected = std::u16string(at, u'a') +
                                                std::u16string(entityOf(special)) +
                                                std::u16string(length - at - 1, u'a');
                ASSERT_EQ(escapeAttribute(text), expected)
                    << "length " << length << " at " << at << " character " << char(special);
            }
        }
    }
}

TEST(EscapeAttributeInLongText, EscapesCrowdsOfSpecialCharacters) {
    // Several specials in one group, side by side or a few apart, in every mix of kinds.
    const std::u16string_view pattern = u"&\"<>a&&b\"\"<c>>d<&e\">f&g";
    for (std::size_t length : {40u, 64u, 100u, 257u, 1000u}) {
        std::u16string text;
        std::u16string expected;
        for (std::size_t i = 0; i < length; ++i) {
            const char16_t c = pattern[(i * 7 + i / 5) % pattern.size()];
            text += c;
            if (c == u'&' || c == u'"' || c == u'<' || c == u'>') {
                expected += entityOf(c);
            } else {
                expected += c;
            }
        }
        ASSERT_EQ(escapeAttribute(text), expected) << "length " << length;
        ASSERT_EQ(composeMetaTags(text, u"", u"").substr(28, expected.size()), expected);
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
