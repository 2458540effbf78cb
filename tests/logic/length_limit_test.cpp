/*
 * Checks that a high surrogate left alone just before the caret is removed and the caret moved
 * back with it. The function changes text and caret in place, so each test works on copies and
 * compares both with the row, along with the returned flag.
 */
#include "main_window/length_limit.h"

#include <gtest/gtest.h>

#include "case_name.h"

#include <string>

namespace lurrin {
namespace {

struct SplitCase {
    const char* name;
    std::u16string text;
    std::size_t caret;
    std::u16string expectedText;
    std::size_t expectedCaret;
    friend void PrintTo(const SplitCase& row, std::ostream* out) { *out << row.name; }
};

class DropSplitSurrogate : public testing::TestWithParam<SplitCase> {};

TEST_P(DropSplitSurrogate, LeavesNoHalfCharacter) {
    std::u16string text = GetParam().text;
    std::size_t caret = GetParam().caret;
    const bool dropped = dropSplitSurrogateBeforeCaret(text, caret);
    EXPECT_EQ(text, GetParam().expectedText);
    EXPECT_EQ(caret, GetParam().expectedCaret);
    EXPECT_EQ(dropped, text != GetParam().text);
}

// In a, D83D, b, c with the caret at 2, the unit before the caret has no low half after it, so it
// goes and the caret becomes 1. Between the halves of a whole pair nothing goes. The literal is
// split after D83D because b and c would be read as more hex digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropSplitSurrogate,
    testing::Values(SplitCase{"CutAtTheEnd", u"ab\xD83D", 3, u"ab", 2},
                    SplitCase{"CutBeforeOldText",
                              u"a\xD83D"
                              u"bc",
                              2, u"abc", 1},
                    SplitCase{"WholePairBeforeCaretKept", u"a\U0001F600", 3, u"a\U0001F600", 3},
                    SplitCase{"CaretBetweenTheHalvesKept", u"a\U0001F600", 2, u"a\U0001F600", 2},
                    SplitCase{"PlainTextKept", u"abc", 3, u"abc", 3},
                    SplitCase{"CaretAtStart", u"\xD83D", 0, u"\xD83D", 0},
                    SplitCase{"EmptyText", u"", 0, u"", 0}),
    CaseName());

}  // namespace
}  // namespace lurrin
