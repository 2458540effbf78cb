/*
 * Checks composeMetaTags, which puts a title, a description and keywords into three meta elements
 * joined by CRLF, with no line break after the last. Tests that take a path run once for each
 * entry of kEscapePaths and compare long output with escapeAttributeForReference; the others call
 * composeMetaTags without a path and compare with literals, lengths or positions.
 */
#include "main_window/meta_tags.h"

#include <gtest/gtest.h>

#include "escape_paths.h"
#include "support/case_name.h"

#include <string>

namespace lurrin {
namespace {

TEST(ComposeMetaTags, EmptyInputsGiveThreeEmptyElementsOf103Characters) {
    const std::u16string out = composeMetaTags(u"", u"", u"");
    EXPECT_EQ(out,
              u"<meta name=\"title\" content=\"\">\r\n"
              u"<meta name=\"description\" content=\"\">\r\n"
              u"<meta name=\"keywords\" content=\"\">");
    // The elements take 30, 36 and 33 units, and the two CRLF between them add 4.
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

class ComposeMetaTagsOnEachPath : public testing::TestWithParam<EscapePath> {
protected:
    void SetUp() override { SKIP_UNLESS_RUNS(GetParam()); }
};

TEST_P(ComposeMetaTagsOnEachPath, EachInputIsEscapedInsideItsOwnAttribute) {
    EXPECT_EQ(composeMetaTags(u"\"Q\"", u"R&D", u"<x>", GetParam()),
              u"<meta name=\"title\" content=\"&quot;Q&quot;\">\r\n"
              u"<meta name=\"description\" content=\"R&amp;D\">\r\n"
              u"<meta name=\"keywords\" content=\"&lt;x&gt;\">");
}

TEST_P(ComposeMetaTagsOnEachPath, LongInputsAreEscapedWholeWhetherOrNotTheKeywordsNeedIt) {
    // The 11 units are repeated 455 times, giving 5005, with all four special characters in each
    // repeat.
    std::u16string text;
    while (text.size() < 5000) text += u"ab\"c&d<e>f ";
    const std::u16string escaped = escapeAttributeForReference(text);
    const std::u16string plain(5000, u'k');
    const auto tags = [](std::u16string_view content) {
        return u"<meta name=\"title\" content=\"" + std::u16string(content) + u"\">\r\n" +
               u"<meta name=\"description\" content=\"" + std::u16string(content) + u"\">\r\n" +
               u"<meta name=\"keywords\" content=\"";
    };
    EXPECT_EQ(composeMetaTags(text, text, text, GetParam()), tags(escaped) + escaped + u"\">");
    // Only the keywords differ from the call above: they hold nothing to escape, while the other
    // two inputs still do.
    EXPECT_EQ(composeMetaTags(text, text, plain, GetParam()), tags(escaped) + plain + u"\">");
}

INSTANTIATE_TEST_SUITE_P(Paths, ComposeMetaTagsOnEachPath, testing::ValuesIn(kEscapePaths),
                         EscapePathName());

TEST(ComposeMetaTags, VeryLongKeywordsArriveWhole) {
    std::u16string keywords(16u << 20, u'k');
    keywords[12345] = u'&';
    const std::u16string out = composeMetaTags(u"t", u"d", keywords);
    // The title and the description add one unit each, and the single ampersand grows from 1 unit
    // to 5, which adds 4.
    ASSERT_EQ(out.size(), 103u + 2 + keywords.size() + 4);
    const std::u16string_view tail(out.data() + out.size() - 10, 10);
    EXPECT_EQ(tail, u"kkkkkkkk\">");
    // The search for a k right after the quote passes over the title and description, which hold t
    // and d. The 9 steps over content=" to the first keyword unit.
    EXPECT_EQ(out.find(u"&amp;"), out.find(u"content=\"k") + 9 + 12345);
}

}  // namespace
}  // namespace lurrin
