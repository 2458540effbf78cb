#include "main_window/copied_text.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

#include <optional>
#include <string>

#include "text/utf.h"
#include "text_edit/core/line_store.h"

namespace lurrin {
namespace {

struct LineBreakCase {
    const char* name;
    std::u16string boxText;
    std::u16string copied;
    friend void PrintTo(const LineBreakCase& row, std::ostream* out) { *out << row.name; }
};

class CopiedText : public testing::TestWithParam<LineBreakCase> {};

// The bytes another program reads: the same text in UTF-8, written from the box's lines.
std::optional<std::string> copiedUtf8(std::u16string_view boxText) {
    LineStore lines;
    lines.setText(boxText);
    const std::optional<std::size_t> bytes = copiedUtf8Length(lines);
    if (!bytes) return std::nullopt;
    std::string out(*bytes, '\0');
    writeCopiedUtf8(lines, out.data());
    return out;
}

std::string utf8Of(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (utf::isHighSurrogate(code)) code = utf::fromSurrogates(code, text[++i]);
        utf::appendUtf8(out, code);
    }
    return out;
}

TEST_P(CopiedText, HasWindowsLineBreaks) {
    EXPECT_EQ(withCrLfLineBreaks(GetParam().boxText), GetParam().copied);
    EXPECT_EQ(copiedUtf8(GetParam().boxText), utf8Of(GetParam().copied));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopiedText,
    testing::Values(LineBreakCase{"Empty", u"", u""},
                    LineBreakCase{"OneLine", u"<meta>", u"<meta>"},
                    LineBreakCase{"ThreeLines", u"a\nb\nc", u"a\r\nb\r\nc"},
                    LineBreakCase{"BareLineFeed", u"a\nb", u"a\r\nb"},
                    LineBreakCase{"CrLfKeptAsItIs", u"a\r\nb", u"a\r\nb"},
                    LineBreakCase{"EmptyLinesKept", u"\n\n", u"\r\n\r\n"},
                    LineBreakCase{"NoBreakSpaceKept", u"a\u00a0b", u"a\u00a0b"},
                    LineBreakCase{"UnicodeSeparatorsKept", u"a\u2028b\u2029c", u"a\u2028b\u2029c"},
                    // One, two, three and four bytes, the last from a surrogate pair.
                    LineBreakCase{"EveryUtf8Length", u"a\u00e9\n\u20ac\U0001F600",
                                  u"a\u00e9\r\n\u20ac\U0001F600"}),
    CaseName());

// UTF-8 has no form for half a pair: such a text is copied as UTF-16, exactly as it is.
TEST(CopiedText, AsUtf8NotWithALoneSurrogate) {
    for (const std::u16string& lone : {std::u16string{u'a', 0xD83D}, std::u16string{0xDE00, u'b'},
                                       std::u16string{u'x', 0xD83D, u'\n', u'y'}}) {
        EXPECT_EQ(copiedUtf8(lone), std::nullopt);
    }
}

}  // namespace
}  // namespace lurrin
