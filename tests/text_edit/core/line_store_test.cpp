/*
 * Checks a store that holds a text as separate lines: how it splits a text, joins the lines back,
 * replaces a range, and turns offsets into places and back. The tests fill a fresh store through
 * setText or takeText and read it back, so none depends on another. Columns, offsets and lengths
 * count UTF-16 units, and the last tests cover the free functions that keep a column from falling
 * between the halves of a surrogate pair.
 */
#include "text_edit/core/line_store.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace lurrin {
namespace {

// lines has at least one entry, since an empty text is still one empty line. googletest finds
// PrintTo by itself, so a failure names the row instead of dumping it.
struct SplitRow {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> lines;
    friend void PrintTo(const SplitRow& row, std::ostream* out) { *out << row.name; }
};

class SplitLines : public testing::TestWithParam<SplitRow> {};

std::vector<std::u16string> linesOf(const LineStore& store) {
    std::vector<std::u16string> lines;
    for (std::size_t i = 0; i < store.lineCount(); ++i) lines.push_back(store.line(i));
    return lines;
}

TEST_P(SplitLines, EndsLinesAtCrLfCrAndLfOnly) {
    LineStore store;
    store.setText(GetParam().text);
    EXPECT_EQ(linesOf(store), GetParam().lines);
    // takeText needs a string it may keep, so the shared row's text is copied first; both ways in
    // must split alike.
    LineStore taken;
    taken.takeText(std::u16string(GetParam().text));
    EXPECT_EQ(linesOf(taken), GetParam().lines);
}

// A CR directly before an LF is one break with it, and any other CR stands alone: CrCrLf is a lone
// CR and then a CRLF, which leaves an empty line between a and b. OnlyBreaks holds CRLF, LF and
// CR, three breaks and so four empty lines. The Longest rows try the longest line first, in the
// middle and last, because takeText gives that line the text's own buffer.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLines,
    testing::Values(SplitRow{"Empty", u"", {u""}}, SplitRow{"OneLine", u"<meta>", {u"<meta>"}},
                    SplitRow{"CrLf", u"a\r\nb", {u"a", u"b"}},
                    SplitRow{"BareCr", u"a\rb", {u"a", u"b"}},
                    SplitRow{"CrCrLf", u"a\r\r\nb", {u"a", u"", u"b"}},
                    SplitRow{"ParagraphSeparatorIsText", u"a\u2029b", {u"a\u2029b"}},
                    SplitRow{"LineSeparatorIsText", u"a\u2028b", {u"a\u2028b"}},
                    SplitRow{"VerticalTabAndFormFeedAreText", u"a\vb\fc", {u"a\vb\fc"}},
                    SplitRow{"TrailingBreak", u"a\n", {u"a", u""}},
                    SplitRow{"NoBreakSpaceAndTabKept", u"a\u00a0\tb", {u"a\u00a0\tb"}},
                    SplitRow{"LongestFirst", u"abc\r\nd\ne", {u"abc", u"d", u"e"}},
                    SplitRow{"LongestInTheMiddle", u"a\nbcd\r\ne", {u"a", u"bcd", u"e"}},
                    SplitRow{"LongestLast", u"a\rb\ncde", {u"a", u"b", u"cde"}},
                    SplitRow{"OnlyBreaks", u"\r\n\n\r", {u"", u"", u"", u""}},
                    // Past a block of units looked through at once, and a break in its last unit.
                    SplitRow{"BreaksAroundBlocks",
                             std::u16string(31, u'x') + u"\n" + std::u16string(40, u'y') + u"\r",
                             {std::u16string(31, u'x'), std::u16string(40, u'y'), u""}}),
    CaseName());

// The text's own buffer becomes its longest line, so that a long text is never held twice; the
// lines it replaces are handed over when asked for.
TEST(LineStore, TakingATextKeepsItsBufferForTheLongestLine) {
    std::u16string text = u"<head>\r\n" + std::u16string(5000, u'k') + u"\r\n<tail>";
    // Read before the move. At 5000 units the text is surely on the heap, whereas a short string
    // may live inside the string object and change address when moved.
    const char16_t* buffer = text.data();
    LineStore store;
    store.setText(u"old\nlines");
    std::vector<std::u16string> previous;
    store.takeText(std::move(text), &previous);
    ASSERT_EQ(store.lineCount(), 3u);
    EXPECT_EQ(store.line(1), std::u16string(5000, u'k'));
    EXPECT_EQ(store.line(1).data(), buffer);
    EXPECT_EQ(store.line(2), u"<tail>");
    EXPECT_EQ(previous, (std::vector<std::u16string>{u"old", u"lines"}));
}

TEST(LineStore, GivesBackItsLinesJoinedByLineFeeds) {
    LineStore store;
    store.setText(u"one\r\ntwo\rthree");
    EXPECT_EQ(store.text(), u"one\ntwo\nthree");
    // 3 + 1 + 3 + 1 + 5: a break counts one unit, even the CRLF that took two in the text set.
    EXPECT_EQ(store.length(), 13u);
    EXPECT_EQ(store.textBetween({0, 1}, {2, 2}), u"ne\ntwo\nth");
    EXPECT_EQ(store.textBetween({2, 2}, {0, 1}), u"ne\ntwo\nth");
}

TEST(LineStore, TypingInsideALineChangesOnlyThatLineInPlace) {
    LineStore store;
    store.setText(u"abcd\nef");
    TextPos after;
    // Takes out the c between columns 2 and 3 and puts XY there, so the place after the insertion
    // is column 2 + 2 = 4.
    const LineChange change = store.replace({0, 2}, {0, 3}, u"XY", &after);
    EXPECT_EQ(store.text(), u"abXYd\nef");
    EXPECT_TRUE(change.inPlace());
    EXPECT_EQ(change.firstLine, 0u);
    EXPECT_EQ(change.column, 2u);
    EXPECT_EQ(change.removedUnits, 1u);
    EXPECT_EQ(change.insertedUnits, 2u);
    EXPECT_EQ(after, (TextPos{0, 4}));
}

TEST(LineStore, ALineBreakTypedSplitsTheLine) {
    LineStore store;
    store.setText(u"abcd");
    TextPos after;
    const LineChange change = store.replace({0, 1}, {0, 1}, u"\n", &after);
    EXPECT_EQ(store.lineCount(), 2u);
    EXPECT_EQ(store.line(0), u"a");
    EXPECT_EQ(store.line(1), u"bcd");
    // Counts the lines touched, not the breaks: one line was there and two stand in its place.
    EXPECT_EQ(change.removedLines, 1u);
    EXPECT_EQ(change.insertedLines, 2u);
    EXPECT_EQ(after, (TextPos{1, 0}));
}

TEST(LineStore, RemovingALineBreakJoinsTheLines) {
    LineStore store;
    store.setText(u"ab\ncd\nef");
    TextPos after;
    const LineChange change = store.replace({1, 2}, {0, 1}, u"", &after);
    EXPECT_EQ(store.text(), u"a\nef");
    EXPECT_EQ(change.firstLine, 0u);
    EXPECT_EQ(change.removedLines, 2u);
    EXPECT_EQ(change.insertedLines, 1u);
    EXPECT_EQ(after, (TextPos{0, 1}));
}

TEST(LineStore, PastingSeveralLinesKeepsTheTextAroundThem) {
    LineStore store;
    store.setText(u"[]");
    TextPos after;
    store.replace({0, 1}, {0, 1}, u"x\r\ny\nz", &after);
    EXPECT_EQ(store.text(), u"[x\ny\nz]");
    EXPECT_EQ(after, (TextPos{2, 1}));
}

TEST(LineStore, OffsetsAndPlacesCountOneUnitForEachLineBreak) {
    LineStore store;
    store.setText(u"ab\n\ncde");
    // The end offset is included, as a caret may stand after the last unit. Here it is 7: 2 units,
    // a break, an empty line, a break and 3 units.
    for (std::size_t offset = 0; offset <= store.length(); ++offset) {
        EXPECT_EQ(store.offsetOf(store.placeAt(offset)), offset) << offset;
    }
    EXPECT_EQ(store.placeAt(3), (TextPos{1, 0}));
    EXPECT_EQ(store.placeAt(5), (TextPos{2, 1}));
    EXPECT_EQ(store.placeAt(99), store.end());
}

TEST(LineStore, ClampsAPlaceOffTheTextAndOffTheMiddleOfASurrogatePair) {
    LineStore store;
    store.setText(u"a\U0001F600b");
    // The pair fills columns 1 and 2, so column 2 would cut it and moves back to 1. A line past
    // the last goes to the end of the text, whatever its column.
    EXPECT_EQ(store.clamp({0, 2}), (TextPos{0, 1}));
    EXPECT_EQ(store.clamp({0, 9}), (TextPos{0, 4}));
    EXPECT_EQ(store.clamp({5, 0}), (TextPos{0, 4}));
}

struct StepRow {
    const char* name;
    std::u16string text;
    std::size_t column;
    std::size_t next;
    std::size_t previous;
    friend void PrintTo(const StepRow& row, std::ostream* out) { *out << row.name; }
};

class CodePointSteps : public testing::TestWithParam<StepRow> {};

TEST_P(CodePointSteps, NeverLandInsideASurrogatePair) {
    const StepRow& row = GetParam();
    EXPECT_EQ(nextCodePoint(row.text, row.column), row.next);
    EXPECT_EQ(previousCodePoint(row.text, row.column), row.previous);
}

// At either end a step stays put. An unpaired half counts as a character of its own, one unit
// wide. The literals holding one are written in two pieces, because a hex escape would swallow the
// b as another digit.
INSTANTIATE_TEST_SUITE_P(Cases, CodePointSteps,
                         testing::Values(StepRow{"PlainLetters", u"abc", 1, 2, 0},
                                         StepRow{"OverAPairForwards", u"a\U0001F600b", 1, 3, 0},
                                         StepRow{"OverAPairBackwards", u"a\U0001F600b", 3, 4, 1},
                                         StepRow{"AtTheStart", u"\U0001F600", 0, 2, 0},
                                         StepRow{"AtTheEnd", u"\U0001F600", 2, 2, 0},
                                         StepRow{"LoneHighSurrogate",
                                                 u"a\xD83D"
                                                 u"b",
                                                 1, 2, 0},
                                         StepRow{"LoneLowSurrogate",
                                                 u"a\xDE00"
                                                 u"b",
                                                 2, 3, 1}),
                         CaseName());

TEST(CodePoints, SnapAndDecodeAPair) {
    const std::u16string text = u"x\U0001F600";
    // Column 2 lies between the halves and goes back to 1, where the pair starts; 1 is already a
    // boundary.
    EXPECT_EQ(snapToCodePoint(text, 2), 1u);
    EXPECT_EQ(snapToCodePoint(text, 1), 1u);
    EXPECT_EQ(codePointAt(text, 1), U'\U0001F600');
    EXPECT_EQ(codePointAt(text, 0), U'x');
}

}  // namespace
}  // namespace lurrin
