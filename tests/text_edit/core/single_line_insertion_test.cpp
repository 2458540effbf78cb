/*
 * Checks how much of a text may go into a one-line box: the function gives a length in UTF-16
 * units, and the part up to it is compared with the part expected. Two things end that part, the
 * first CR or LF and the room left, and whichever comes first wins. A room that would cut a
 * surrogate pair is shortened by one unit.
 */
#include "text_edit/core/single_line_insertion.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "support/case_name.h"

namespace lurrin {
namespace {

// Leaves only a line break to end the insertion.
constexpr std::size_t kAnyRoom = std::numeric_limits<std::size_t>::max();

struct InsertionRow {
    const char* name;
    std::u16string text;
    std::size_t room;
    std::u16string taken;
    friend void PrintTo(const InsertionRow& row, std::ostream* out) { *out << row.name; }
};

class SingleLineInsertion : public testing::TestWithParam<InsertionRow> {};

TEST_P(SingleLineInsertion, TakesTheFirstLineAndWholeCharactersThatFit) {
    const InsertionRow& row = GetParam();
    EXPECT_EQ(row.text.substr(0, singleLineInsertionLength(row.text, row.room)), row.taken);
}

// HalfAPairIsLeftOut has 6 letters and a pair, 8 units together: with room for 7 the cut would
// fall inside the pair, so 6 are taken. A lone high surrogate at the cut is kept, as no low one
// follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleLineInsertion,
    testing::Values(
        InsertionRow{"Empty", u"", kAnyRoom, u""},
        InsertionRow{"OneLine", u"Ostwick Pottery", kAnyRoom, u"Ostwick Pottery"},
        InsertionRow{"CrLf", u"first\r\nsecond\r\n", kAnyRoom, u"first"},
        InsertionRow{"LoneCr", u"first\rsecond", kAnyRoom, u"first"},
        InsertionRow{"LoneLf", u"first\nsecond", kAnyRoom, u"first"},
        InsertionRow{"LfCr", u"first\n\rsecond", kAnyRoom, u"first"},
        InsertionRow{"BreakFirst", u"\r\nsecond", kAnyRoom, u""},
        InsertionRow{"TrailingBreak", u"first\n", kAnyRoom, u"first"},
        InsertionRow{"LineSeparatorIsText", u"first\u2028second", kAnyRoom, u"first\u2028second"},
        InsertionRow{"ParagraphSeparatorIsText", u"first\u2029second", kAnyRoom,
                     u"first\u2029second"},
        InsertionRow{"OtherControlsAreText", u"a\tb\vc\fd\u0085e", kAnyRoom, u"a\tb\vc\fd\u0085e"},
        InsertionRow{"CutAtTheRoom", u"cdefgh", 4, u"cdef"},
        InsertionRow{"NoRoom", u"cdefgh", 0, u""},
        InsertionRow{"APairThatFits", u"cdefgh\U0001F600", 8, u"cdefgh\U0001F600"},
        InsertionRow{"HalfAPairIsLeftOut", u"cdefgh\U0001F600", 7, u"cdefgh"},
        InsertionRow{"OnlyHalfAPairOfRoom", u"\U0001F600\U0001F600", 1, u""},
        InsertionRow{"ALoneHighSurrogateAtTheCutStays",
                     u"ab\xD83D"
                     u"c",
                     3, u"ab\xD83D"},
        InsertionRow{"TheBreakBeforeTheRoom", u"ab\r\ncdef", 4, u"ab"},
        InsertionRow{"TheRoomBeforeTheBreak", u"abcdef\r\ngh", 4, u"abcd"}),
    CaseName());

}  // namespace
}  // namespace lurrin
