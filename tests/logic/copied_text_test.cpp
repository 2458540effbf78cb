#include "main_window/copied_text.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

#include <string>

namespace lurrin {
namespace {

struct LineBreakCase {
    const char* name;
    std::u16string boxText;
    std::u16string copied;
    friend void PrintTo(const LineBreakCase& row, std::ostream* out) { *out << row.name; }
};

class CopiedText : public testing::TestWithParam<LineBreakCase> {};

TEST_P(CopiedText, HasWindowsLineBreaks) {
    EXPECT_EQ(withCrLfLineBreaks(GetParam().boxText), GetParam().copied);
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
                    LineBreakCase{"UnicodeSeparatorsKept", u"a\u2028b\u2029c", u"a\u2028b\u2029c"}),
    CaseName());

}  // namespace
}  // namespace lurrin
