/*
 * Checks how a line is cut into chunks, how wide the chunks are and where they lie, and that this
 * stays right through edits, splits, joins and measuring in parts. Fixed fake advances and small
 * chunk limits make each length and position easy to work out by hand. An edit is made in the
 * string first and then reported to the metrics with its column and the counts removed and
 * inserted, because the metrics read the text they are passed. Many tests compare the result with
 * metrics built afresh from the same text. The last tests leave units unmeasured between a
 * measured start and a measured tail.
 */
#include "text_edit/core/line_metrics.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "text_edit/core/line_store.h"

namespace lurrin {
namespace {

// Every code point 10 px wide, except 'i' at 4, so that sums show which units were counted.
double fakeAdvance(char32_t codePoint) {
    return codePoint == U'i' ? 4 : 10;
}

// In order the target, the least and the greatest length of a chunk. They are small enough that a
// line of 20 letters already has two chunks.
ChunkRules smallRules() {
    return {8, 4, 16};
}

// The result is counted in UTF-16 units, so ten copies of a character outside the basic plane are
// 20 units long.
std::u16string repeated(std::u16string_view piece, std::size_t times) {
    std::u16string out;
    for (std::size_t i = 0; i < times; ++i) out.append(piece);
    return out;
}

std::u16string joined(std::initializer_list<std::u16string_view> pieces) {
    std::u16string out;
    for (std::u16string_view piece : pieces) out.append(piece);
    return out;
}

struct ChunkRow {
    const char* name;
    std::u16string text;
    std::vector<std::size_t> lengths;
    friend void PrintTo(const ChunkRow& row, std::ostream* out) { *out << row.name; }
};

class ChunkLengths : public testing::TestWithParam<ChunkRow> {};

TEST_P(ChunkLengths, CutWhereShapingCanStopAndStart) {
    // Cutting stops once the rest fits into one chunk. Twenty letters are over the maximum of 16,
    // so 8 are cut off and the remaining 12 stay together. In "abcde fghijklmnopqrstuvw" the first
    // cut falls after the space at 6; of the 18 units left, 8 are cut off and 10 remain.
    EXPECT_EQ(chunkLengths(GetParam().text, smallRules()), GetParam().lengths);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkLengths,
    testing::Values(
        ChunkRow{"EmptyHasNone", u"", {}}, ChunkRow{"ShortIsOne", u"abc", {3}},
        ChunkRow{"UpToTheMaximumIsOne", repeated(u"a", 16), {16}},
        // Spaces after the 3rd and 11th letters: the first cut past the target is after one.
        ChunkRow{"JustAfterASpace", u"abcdefghij klmnopqrstu", {11, 11}},
        ChunkRow{"BackToASpaceBeforeTheTarget", u"abcde fghijklmnopqrstuvw", {6, 8, 10}},
        ChunkRow{"WithoutSpacesAtTheTarget", repeated(u"a", 20), {8, 12}},
        // Pairs start at even columns: a cut at the odd target would split one.
        ChunkRow{"NeverInsideASurrogatePair", joined({u"a", repeated(u"\U0001F600", 10)}), {9, 12}},
        ChunkRow{"NeverBeforeACombiningMark",
                 joined({repeated(u"a", 8), u"\u0301", repeated(u"b", 11)}),
                 {9, 11}},
        ChunkRow{"ATabIsAChunkAlone", u"ab\tcd\t", {2, 1, 2, 1}},
        ChunkRow{"TabsNextToEachOther", u"\t\t", {1, 1}}),
    CaseName());

TEST(AdvanceCache, MeasuresEachCodePointOnceAndAPairAsOne) {
    std::vector<char32_t> asked;
    // Notes every code point the cache asks for, so that the test can tell a measurement from a
    // remembered width.
    AdvanceCache cache([&](char32_t codePoint) {
        asked.push_back(codePoint);
        return fakeAdvance(codePoint);
    });
    EXPECT_EQ(cache.estimate(u"iai\U0001F600\U0001F600"), 4 + 10 + 4 + 10 + 10);
    EXPECT_EQ(asked, (std::vector<char32_t>{U'i', U'a', U'\U0001F600'}));
    // All three characters are known by now, so the list of questions must not grow.
    cache.estimate(u"ia\U0001F600");
    EXPECT_EQ(asked.size(), 3u);
}

class Metrics : public testing::Test {
protected:
    // Every line made in a test shares the fixture's cache, and later updates get the same one, so
    // estimates before and after an edit use the same advances.
    LineMetrics make(std::u16string_view text, double tabStop = 80) {
        return LineMetrics(text, cache, tabStop, smallRules());
    }
    // The chunks have to cover the line without gaps or overlaps, so their lengths must add up to
    // the line's own length.
    static std::size_t chunkLengthSum(const LineMetrics& metrics) {
        std::size_t sum = 0;
        for (std::size_t k = 0; k < metrics.chunkCount(); ++k) sum += metrics.chunk(k).length;
        return sum;
    }
    AdvanceCache cache{fakeAdvance};
};

TEST_F(Metrics, PlacesChunksEndToEndAndFindsThemAtTheirBoundaries) {
    const LineMetrics metrics = make(repeated(u"a", 20));  // chunks of 8 and 12 units
    ASSERT_EQ(metrics.chunkCount(), 2u);
    EXPECT_EQ(metrics.chunkStart(1), 8u);
    EXPECT_EQ(metrics.chunkX(1), 80);
    EXPECT_EQ(metrics.width(), 200);
    EXPECT_EQ(metrics.chunkAtColumn(7), 0u);
    // A boundary belongs to the chunk that starts there, in columns as in pixels. The end of the
    // line has no chunk starting at it and goes to the last one.
    EXPECT_EQ(metrics.chunkAtColumn(8), 1u);
    EXPECT_EQ(metrics.chunkAtColumn(20), 1u);
    EXPECT_EQ(metrics.chunkAtX(79.9), 0u);
    EXPECT_EQ(metrics.chunkAtX(80), 1u);
    // Positions outside the line are not errors: those to the left give the first chunk and those
    // to the right the last.
    EXPECT_EQ(metrics.chunkAtX(-5), 0u);
    EXPECT_EQ(metrics.chunkAtX(5000), 1u);
}

struct TabRow {
    const char* name;
    std::u16string text;
    // With stops every 80 px, text that ends at 20 has its tab reach 80. Eight letters end exactly
    // on 80, and the tab then goes on to 160 instead of having no width.
    double cX;  // where the chunk after the tab starts
    friend void PrintTo(const TabRow& row, std::ostream* out) { *out << row.name; }
};

class TabStops : public testing::TestWithParam<TabRow> {
protected:
    AdvanceCache cache{fakeAdvance};
};

TEST_P(TabStops, ATabReachesTheNextStop) {
    const LineMetrics metrics(GetParam().text, cache, 80, smallRules());
    const std::size_t c = GetParam().text.find(u'c');
    // Finds the chunk by the column of "c" rather than by a fixed index, since the rows have
    // different numbers of chunks before it.
    EXPECT_EQ(metrics.chunkX(metrics.chunkAtColumn(c)), GetParam().cX);
}

INSTANTIATE_TEST_SUITE_P(Cases, TabStops,
                         testing::Values(TabRow{"FromTheStart", u"\tc", 80},
                                         TabRow{"AfterText", u"ab\tc", 80},
                                         TabRow{"TextEndingOnAStop", u"aaaaaaaa\tc", 160},
                                         TabRow{"TwoTabs", u"a\t\tc", 160}),
                         CaseName());

TEST_F(Metrics, ATabsWidthFollowsTheTextBeforeIt) {
    LineMetrics metrics = make(u"ab\tc");
    std::u16string line = u"abiiiiiii\tc";  // 7 narrow letters: 20 + 28 px, still before 80
    // The line passed in already contains the seven new letters; the numbers say that at column 2
    // nothing was removed and 7 units were inserted.
    metrics.update(line, 2, 0, 7, cache);
    EXPECT_EQ(metrics.chunkX(metrics.chunkAtColumn(10)), 80);
    line.insert(2, u"aaaa");  // now 88 px before the tab
    metrics.update(line, 2, 0, 4, cache);
    EXPECT_EQ(metrics.chunkX(metrics.chunkAtColumn(14)), 160);
    // A tab has two columns to place: the one before it, where the text ends at 88 px, and the one
    // after it, at the stop it reaches.
    EXPECT_EQ(metrics.tabColumnX(metrics.chunkAtColumn(13), 13), 88);
    EXPECT_EQ(metrics.tabColumnX(metrics.chunkAtColumn(13), 14), 160);
}

TEST_F(Metrics, TypingInTheMiddleRecutsOnlyTheChunksThere) {
    std::u16string line = repeated(u"abcdefg ", 20);
    LineMetrics metrics = make(line);
    // Marks every chunk as exactly measured. A chunk that is cut again falls back to an estimate,
    // so the flag later shows which ones the edit touched.
    for (std::size_t k = 0; k < metrics.chunkCount(); ++k) metrics.setExactWidth(k, 1);
    const std::size_t before = metrics.chunkCount();
    // Column 80 of the 160 is the start of a word, and the line's text repeats every 8 units, so
    // the chunks far from it have no reason to change.
    line.insert(line.begin() + 80, u'x');
    metrics.update(line, 80, 0, 1, cache);
    std::size_t estimated = 0;
    for (std::size_t k = 0; k < metrics.chunkCount(); ++k) estimated += !metrics.chunk(k).exact;
    // An upper limit rather than a fixed number: the edit may have the neighbouring chunks cut
    // again, but the exact widths elsewhere must survive, or typing in a long line would have all
    // of it measured again.
    EXPECT_LE(estimated, 3u);
    EXPECT_GE(metrics.chunkCount(), before - 1);
    EXPECT_EQ(chunkLengthSum(metrics), line.size());
}

TEST_F(Metrics, ChunksStayWithinTheirLengthsWhileALineIsTypedAndErased) {
    std::u16string line;
    LineMetrics metrics = make(line);
    for (int i = 0; i < 200; ++i) {
        const std::size_t at = line.size() / 3;
        // Every fifth insertion is a space, so that the cuts have both spaces and unbroken letters
        // to deal with while the place of the edit moves along with the growing line.
        line.insert(at, i % 5 == 0 ? u" " : u"a");
        metrics.update(line, at, 0, 1, cache);
    }
    for (int i = 0; i < 150; ++i) {
        const std::size_t at = line.size() / 2;
        line.erase(at, 1);
        metrics.update(line, at, 1, 0, cache);
    }
    // Of 200 units typed, 150 have been erased, so 50 must be left in the chunks.
    ASSERT_EQ(chunkLengthSum(metrics), line.size());
    for (std::size_t k = 0; k < metrics.chunkCount(); ++k) {
        EXPECT_LE(metrics.chunk(k).length, 16u) << k;
    }
    // There are no tabs in this line, so its width is the plain sum of the advances, wherever the
    // chunks were cut.
    EXPECT_EQ(metrics.width(), cache.estimate(line));
}

// An edit at or near a chunk's edge: the chunks on both sides of it are cut again together.
struct EdgeRow {
    const char* name;
    std::u16string line;
    std::size_t column;
    std::size_t removed;
    std::u16string inserted;
    std::vector<std::size_t> lengths;  // of the chunks after the edit
    friend void PrintTo(const EdgeRow& row, std::ostream* out) { *out << row.name; }
};

class EditAtAnEdge : public testing::TestWithParam<EdgeRow> {
protected:
    AdvanceCache cache{fakeAdvance};
};

TEST_P(EditAtAnEdge, RecutsTheChunksOnBothSides) {
    const EdgeRow& row = GetParam();
    LineMetrics metrics(row.line, cache, 80, smallRules());
    std::u16string line = row.line;
    // The string is changed before update() is called, and the row's own line stays as it was for
    // the removed and inserted counts to refer to.
    line.replace(row.column, row.removed, row.inserted);
    metrics.update(line, row.column, row.removed, row.inserted.size(), cache);
    std::vector<std::size_t> lengths;
    for (std::size_t k = 0; k < metrics.chunkCount(); ++k) {
        lengths.push_back(metrics.chunk(k).length);
        // The new lengths alone could hide a cut before a combining mark or inside a pair, so each
        // chunk's start is checked against the edited text too.
        EXPECT_TRUE(isChunkBoundary(line, metrics.chunkStart(k))) << k;
    }
    EXPECT_EQ(lengths, row.lengths);
    // The cuts may differ from those of a fresh line, but the width may not. Forty letters less
    // four across an edge give 12, 8 and 16 units, where a fresh line of 36 would be cut into 8,
    // 8, 8 and 12; both are 360 px wide.
    EXPECT_EQ(metrics.width(), LineMetrics(line, cache, 80, smallRules()).width());
}

// smallRules(): about 8 units a chunk, at least 4, at most 16. Twenty letters are cut 8 + 12,
// forty 8 + 8 + 8 + 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditAtAnEdge,
    testing::Values(
        EdgeRow{"AMarkTypedAtAChunksStartJoinsTheLetterBefore",
                repeated(u"a", 20),
                8,
                0,
                u"\u0301",
                {9, 12}},
        EdgeRow{
            "ASpaceTypedAtAChunksStartTakesTheCutAfterIt", repeated(u"a", 20), 8, 0, u" ", {9, 12}},
        EdgeRow{"BackspaceAtAChunksEnd", repeated(u"a", 20), 7, 1, u"", {8, 11}},
        EdgeRow{"TypingAtTheLineEndGrowsTheLastChunk", repeated(u"a", 20), 20, 0, u"b", {8, 13}},
        EdgeRow{"ADeletionAcrossAnEdge", repeated(u"a", 40), 6, 4, u"", {12, 8, 16}},
        EdgeRow{"AWholeChunkDeleted", repeated(u"a", 40), 8, 8, u"", {16, 16}},
        // Two units would be left between the edges: the chunk after joins them.
        EdgeRow{"AStubLeftJoinsTheNextChunk", repeated(u"a", 40), 1, 14, u"", {10, 16}},
        EdgeRow{"DeletingATabJoinsTheTextOnBothSides",
                joined({repeated(u"a", 8), u"\t", u"bbbb"}),
                8,
                1,
                u"",
                {12}},
        EdgeRow{"TypingJustAfterATab",
                joined({repeated(u"a", 8), u"\t", u"bbbb"}),
                9,
                0,
                u"x",
                {8, 1, 5}}),
    CaseName());

TEST_F(Metrics, AnExactWidthMovesTheChunksAfterIt) {
    LineMetrics metrics = make(repeated(u"a", 20));
    // The chunk was estimated at 80 px. The call returns how far the width changed, 77 - 80, which
    // is also how far everything after the chunk moves.
    EXPECT_EQ(metrics.setExactWidth(0, 77), -3);
    EXPECT_TRUE(metrics.chunk(0).exact);
    EXPECT_EQ(metrics.chunkX(1), 77);
    EXPECT_EQ(metrics.width(), 197);
}

TEST_F(Metrics, SplitAndJoinKeepEveryUnitAndWidth) {
    const std::u16string line = repeated(u"abc def ", 10);
    LineMetrics head = make(line);
    // The cuts cover both ends, where one side is left empty, a column inside a chunk (13) and one
    // on a chunk's edge (16).
    for (std::size_t cut : {std::size_t{0}, std::size_t{13}, std::size_t{16}, line.size()}) {
        LineMetrics first = make(line);
        // Each side gets its own text, since the chunk that was cut through has to be measured
        // again on both sides. The first metrics keep the part before the cut and the returned
        // ones hold the rest.
        LineMetrics rest = first.splitOff(cut, line.substr(0, cut), line.substr(cut), cache);
        EXPECT_EQ(first.length(), cut);
        EXPECT_EQ(rest.length(), line.size() - cut);
        // The widths add up only because the line has no tabs. The width of a tab depends on what
        // stands before it, and that changes in a line of its own.
        EXPECT_EQ(first.width() + rest.width(), head.width()) << cut;
        first.join(std::move(rest), line, cache);
        EXPECT_EQ(first.length(), line.size());
        EXPECT_EQ(first.width(), head.width());
    }
}

TEST_F(Metrics, AJoinCutsTheSeamAgain) {
    const auto lengthsOf = [](const LineMetrics& metrics) {
        std::vector<std::size_t> lengths;
        for (std::size_t k = 0; k < metrics.chunkCount(); ++k) {
            lengths.push_back(metrics.chunk(k).length);
        }
        return lengths;
    };
    // The stubs that Enter left on each side of its cut become one chunk again.
    const std::u16string words = repeated(u"abc def ", 10);
    LineMetrics head = make(words);
    const std::vector<std::size_t> whole = lengthsOf(head);
    // Column 13 is 5 units into the second chunk, so the head keeps 8 + 5 and the tail begins with
    // the 3 units left over.
    LineMetrics tail = head.splitOff(13, words.substr(0, 13), words.substr(13), cache);
    ASSERT_EQ(lengthsOf(head), (std::vector<std::size_t>{8, 5}));
    head.join(std::move(tail), words, cache);
    EXPECT_EQ(lengthsOf(head), whole);

    // A mark that starts the next line joins the last letter of this one.
    const std::u16string marked = joined({repeated(u"a", 20), u"\u0301", repeated(u"b", 7)});
    LineMetrics letters = make(marked.substr(0, 20));
    // The first line has chunks of 8 and 12 units and the second starts with the mark. Keeping the
    // old edge would leave a cut before the mark at 20, so the last 12 and the following 8 are cut
    // again, as 8 and 12.
    letters.join(make(marked.substr(20)), marked, cache);
    EXPECT_EQ(lengthsOf(letters), (std::vector<std::size_t>{8, 8, 12}));
    for (std::size_t k = 0; k < letters.chunkCount(); ++k) {
        EXPECT_TRUE(isChunkBoundary(marked, letters.chunkStart(k))) << k;
    }
}

TEST_F(Metrics, SlicesCoverTheWindowAndItsMarginsAndStopAtTabs) {
    // Chunks: 8 a (0-80), 12 a (80-200), tab (to 240), 8 b (240-320), 12 b (320-440).
    const LineMetrics metrics = make(joined({repeated(u"a", 20), u"\t", repeated(u"b", 20)}));
    ASSERT_EQ(metrics.chunkCount(), 5u);
    // The window touches the second chunk, the tab and the first chunk of "b", and the margin adds
    // one chunk on each side. The tab at column 20 belongs to no slice: one ends before it and the
    // next starts after it.
    const std::vector<LineMetrics::Slice> slices = metrics.slicesIn(100, 250, 1);
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[0].start, 0u);
    EXPECT_EQ(slices[0].end, 20u);
    EXPECT_EQ(slices[1].start, 21u);
    EXPECT_EQ(slices[1].end, 41u);
    EXPECT_EQ(slices[1].x, 240);
    const std::vector<LineMetrics::Slice> last = metrics.slicesIn(330, 390, 0);
    ASSERT_EQ(last.size(), 1u);
    // Without a margin only the chunk from 320 to 440 px is taken. It starts at column 21 + 8 =
    // 29.
    EXPECT_EQ(last[0].start, 29u);
    EXPECT_EQ(last[0].x, 320);
}

TEST_F(Metrics, TheSliceForAColumnOffScreenSurroundsIt) {
    const LineMetrics metrics = make(repeated(u"a", 80));  // eight chunks of 8, one of 16
    const LineMetrics::Slice onScreen = metrics.sliceAt(3, 0, 50, 1);
    EXPECT_EQ(onScreen.firstChunk, 0u);
    EXPECT_EQ(onScreen.endChunk, 2u);
    // Column 75 is in the last chunk, far to the right of the window, so the slice is built around
    // that chunk and not the window. With one chunk of margin it covers chunks 7 and 8 and starts
    // at 56 units, or 560 px.
    const LineMetrics::Slice far = metrics.sliceAt(75, 0, 50, 1);
    EXPECT_EQ(far.firstChunk, 7u);
    EXPECT_EQ(far.endChunk, 9u);
    EXPECT_EQ(far.x, 560);
    const LineMetrics tabbed = make(u"ab\tcd");
    const LineMetrics::Slice tab = tabbed.sliceAt(2, 0, 50, 1);
    // A tab has no text to shape, so its slice is empty: it ends at the chunk where it begins.
    EXPECT_EQ(tab.firstChunk, tab.endChunk);
}

struct PartsRow {
    const char* name;
    std::u16string text;
    // A lower limit, since the measured start may run on past it to a place where a chunk can end.
    std::size_t first;  // units measured at first
    friend void PrintTo(const PartsRow& row, std::ostream* out) { *out << row.name; }
};

class MeasuredInParts : public testing::TestWithParam<PartsRow> {};

// A line measured at first only as far as its start comes out, measured on to its end, chunk for
// chunk as if it had been measured whole; meanwhile it has its whole length, a guessed width, and
// its measured chunks end where a chunk may.
TEST_P(MeasuredInParts, ComeOutAsIfMeasuredWhole) {
    const std::u16string& text = GetParam().text;
    AdvanceCache cache{fakeAdvance};
    const LineMetrics whole(text, cache, 80, smallRules());
    LineMetrics parts =
        LineMetrics::measuredAsFarAs(text, cache, 80, GetParam().first, smallRules());
    ASSERT_GT(parts.pendingUnits(), 0u);
    EXPECT_GE(parts.measuredLength(), GetParam().first);
    EXPECT_TRUE(isChunkBoundary(text, parts.measuredLength()));
    EXPECT_EQ(parts.length(), text.size());
    // The position after the last measured chunk is where the measured width ends. The line must
    // be wider than that, as a guess for the pending units is added.
    EXPECT_GT(parts.width(), parts.chunkX(parts.chunkCount()));

    // Column 0 and position 0 both lie in the measured start, so there is nothing to do, which the
    // call reports as false.
    EXPECT_FALSE(parts.measureOn(text, cache, 0, 0)) << "a start already measured";
    // A caret at the end gets the tail measured, not what lies between.
    EXPECT_TRUE(parts.measureOn(text, cache, text.size(), 0, true));
    ASSERT_TRUE(parts.hasTail());
    const std::size_t tailStart = parts.chunkStart(parts.tailChunk());
    EXPECT_GT(parts.pendingUnits(), 0u);
    // The order in the line is measured start, pending units, tail. Only the measured parts have
    // chunks, so the tail's first chunk comes right after the last one of the start although their
    // columns are far apart.
    EXPECT_EQ(tailStart, parts.measuredLength() + parts.pendingUnits());
    EXPECT_TRUE(isChunkBoundary(text, tailStart));
    EXPECT_LT(text.size() - tailStart, text.size() / 8) << "only the tail";
    EXPECT_EQ(parts.length(), text.size());
    std::size_t tailUnits = 0;
    // From here on the chunk indexes belong to the tail, and together the chunks must reach from
    // its start to the end of the line.
    for (std::size_t k = parts.tailChunk(); k < parts.chunkCount(); ++k) {
        tailUnits += parts.chunk(k).length;
    }
    EXPECT_EQ(tailUnits, text.size() - tailStart);
    // Both the caret and the right edge are in the tail by now, so asking again must measure
    // nothing and return false.
    EXPECT_FALSE(parts.measureOn(text, cache, text.size(), parts.width(), true)) << "measured";

    // What lies between, once measured, joins the tail as if all had been measured at once.
    parts.measureFurther(text, cache, text.size());
    EXPECT_EQ(parts.pendingUnits(), 0u);
    EXPECT_FALSE(parts.hasTail());
    // Stops the test on a different count, since the loop below reads both sets of chunks by the
    // same index.
    ASSERT_EQ(parts.chunkCount(), whole.chunkCount());
    for (std::size_t k = 0; k < whole.chunkCount(); ++k) {
        EXPECT_EQ(parts.chunk(k).length, whole.chunk(k).length) << k;
        EXPECT_EQ(parts.chunk(k).tab, whole.chunk(k).tab) << k;
        EXPECT_DOUBLE_EQ(parts.chunk(k).width, whole.chunk(k).width) << k;
    }
    EXPECT_DOUBLE_EQ(parts.width(), whole.width());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeasuredInParts,
    testing::Values(PartsRow{"Words", repeated(u"web seo ", 40000), 1000},
                    PartsRow{"Tabs", repeated(u"ab\tcdefghij klmno\t", 20000), 777},
                    // The cut falls inside a pair, and before a combining mark.
                    PartsRow{"PairsAndMarks", repeated(u"\U0001F600e\u0301xyz", 60000), 1001},
                    PartsRow{"NoSpaces", repeated(u"i", 300000), 1999}),
    CaseName());

// "web seo " is 10 px a unit throughout, so that a guess from the mean is exact.
class Tail : public testing::Test {
protected:
    // Leaves the state that all these tests start from: a measured start of at least 1000 units, a
    // gap, and a tail at the end of a line of 160,000 units.
    void SetUp() override {
        parts = LineMetrics::measuredAsFarAs(text, cache, 80, 1000, smallRules());
        ASSERT_TRUE(parts.measureOn(text, cache, text.size(), 0, true));
        ASSERT_TRUE(parts.hasTail());
    }
    AdvanceCache cache{fakeAdvance};
    std::u16string text = repeated(u"web seo ", 20000);
    LineMetrics parts;
};

TEST_F(Tail, LiesWhereTheWholeLineWouldPutIt) {
    const LineMetrics whole(text, cache, 80, smallRules());
    const std::size_t first = parts.tailChunk();
    EXPECT_DOUBLE_EQ(parts.width(), whole.width());
    EXPECT_DOUBLE_EQ(parts.chunkX(first), 10.0 * static_cast<double>(parts.chunkStart(first)));
    // Where chunks touch, one ends where the next begins. Across the gap they do not: the last
    // chunk of the start ends at the measured length, while the next one is the tail, further
    // along.
    EXPECT_DOUBLE_EQ(parts.chunkEndX(first - 1),
                     10.0 * static_cast<double>(parts.measuredLength()));
    EXPECT_EQ(parts.chunkAtColumn(text.size()), parts.chunkCount() - 1);
    EXPECT_EQ(parts.chunkAtColumn(parts.chunkStart(first)), first);
    EXPECT_EQ(parts.chunkAtX(parts.width() - 1), parts.chunkCount() - 1);
}

TEST_F(Tail, NoSliceReachesAcrossThePendingUnits) {
    const std::size_t first = parts.tailChunk();
    const double seam = parts.chunkX(first);
    // The window begins just inside the tail, so its margin of two chunks would reach back into
    // the start of the line. It has to stop at the seam, because a slice is one unbroken stretch
    // of text.
    for (const LineMetrics::Slice& slice : parts.slicesIn(seam + 1, seam + 100, 2)) {
        EXPECT_GE(slice.firstChunk, first);
        EXPECT_GE(slice.start, parts.chunkStart(first));
    }
    const double headEnd = parts.chunkEndX(first - 1);
    for (const LineMetrics::Slice& slice : parts.slicesIn(headEnd - 100, headEnd - 1, 2)) {
        EXPECT_LE(slice.endChunk, first);
        // The end comes from the slice's own last chunk. Taking the start of the chunk after it
        // would, at the seam, give the start of the tail and so include all the pending units.
        EXPECT_EQ(slice.end,
                  parts.chunkStart(slice.endChunk - 1) + parts.chunk(slice.endChunk - 1).length);
        EXPECT_LE(slice.end, parts.measuredLength());
    }
    // Looking up a single column must respect the seam from both sides as well: first the tail's
    // first column, then the last measured one before the gap.
    EXPECT_GE(parts.sliceAt(parts.chunkStart(first), 0, 50, 2).firstChunk, first);
    const LineMetrics::Slice last = parts.sliceAt(parts.measuredLength() - 1, 0, 50, 2);
    EXPECT_LE(last.endChunk, first);
    EXPECT_EQ(last.end, parts.measuredLength());
}

TEST_F(Tail, AnEditBeforeThePendingUnitsMovesTheTailAlong) {
    const std::size_t tailStart = parts.chunkStart(parts.tailChunk());
    text.insert(5, u"iii");
    parts.update(text, 5, 0, 3, cache);
    ASSERT_TRUE(parts.hasTail());
    // Only the position of the tail moves, by the three units inserted before it; its text is
    // unchanged.
    EXPECT_EQ(parts.chunkStart(parts.tailChunk()), tailStart + 3);
    EXPECT_EQ(parts.length(), text.size());
    parts.measureFurther(text, cache, text.size());
    const LineMetrics whole(text, cache, 80, smallRules());
    // The chunks of the start were changed by the edit and those of the tail were cut before it,
    // yet once the gap is measured the cuts must match a fresh line's one by one.
    ASSERT_EQ(parts.chunkCount(), whole.chunkCount());
    for (std::size_t k = 0; k < whole.chunkCount(); ++k) {
        EXPECT_EQ(parts.chunk(k).length, whole.chunk(k).length) << k;
    }
    EXPECT_DOUBLE_EQ(parts.width(), whole.width());
}

TEST_F(Tail, EditsInsideItKeepItWhole) {
    const std::size_t tailStart = parts.chunkStart(parts.tailChunk());
    for (std::size_t i = 0; i < 600; ++i) {
        // The places run from the very end of the line to six units before it, so every insertion
        // falls inside the tail.
        const std::size_t at = text.size() - (i % 7);
        const std::u16string_view typed = i % 4 == 0 ? u" " : u"ab";
        text.insert(at, typed);
        parts.update(text, at, 0, typed.size(), cache);
    }
    // The loop put in 150 spaces and 450 pairs of letters, 1050 units in all, so the tail is long
    // enough for 900 to be erased from its tenth unit on without passing the end of the line.
    text.erase(tailStart + 10, 900);
    parts.update(text, tailStart + 10, 900, 0, cache);
    ASSERT_TRUE(parts.hasTail());
    // The tail's start must not move, as every edit lay behind it and the units before it are the
    // same.
    EXPECT_EQ(parts.chunkStart(parts.tailChunk()), tailStart);
    EXPECT_EQ(parts.length(), text.size());
    EXPECT_EQ(parts.chunkAtColumn(text.size()), parts.chunkCount() - 1);
    parts.measureFurther(text, cache, text.size());
    EXPECT_DOUBLE_EQ(parts.width(), LineMetrics(text, cache, 80, smallRules()).width());
}

TEST_F(Tail, AScreenOverThePendingUnitsHasThemMeasured) {
    const double middle = parts.width() / 2;
    // Column 0 is already measured, so it is the position, 800,000 px into the line, that calls
    // for measuring here.
    EXPECT_TRUE(parts.measureOn(text, cache, 0, middle, true));
    EXPECT_GT(parts.chunkEndX(parts.tailChunk() - 1), middle);
    // At 10 px a unit, the middle column and the middle position are the same place, so both
    // lookups must find the same chunk.
    EXPECT_EQ(parts.chunkAtColumn(text.size() / 2), parts.chunkAtX(middle));
}

// Narrow letters between the start and the tail: the guess was too wide, and the tail still
// stays where it was shown while they are measured, until the gap closes.
TEST_F(Tail, StaysWhereItWasShownWhileTheUnitsBeforeItAreMeasured) {
    // The 132,000 units would come to 1,320,000 px at 10 px a unit, as the start is measured, but
    // "iiii " takes only 26 px for 5 units and the real width is 840,000.
    text =
        joined({repeated(u"web seo ", 2000), repeated(u"iiii ", 20000), repeated(u"web ", 4000)});
    parts = LineMetrics::measuredAsFarAs(text, cache, 80, 1000, smallRules());
    ASSERT_TRUE(parts.measureOn(text, cache, text.size(), 0, true));
    const double tailX = parts.chunkX(parts.tailChunk());
    // Goes beyond the 16,000 wide units at the start and well into the narrow ones, but not as far
    // as the tail, so the guess is known to be too wide while the gap is still open.
    parts.measureFurther(text, cache, 40000);
    ASSERT_TRUE(parts.hasTail());
    // Were the tail moved with every better guess, the text shown there would slide to the left
    // while the measuring goes on.
    EXPECT_DOUBLE_EQ(parts.chunkX(parts.tailChunk()), tailX);
    parts.measureFurther(text, cache, text.size());
    EXPECT_FALSE(parts.hasTail());
    // With the gap closed no guess is left to hold on to, and the width becomes that of a line
    // measured whole.
    EXPECT_DOUBLE_EQ(parts.width(), LineMetrics(text, cache, 80, smallRules()).width());
}

}  // namespace
}  // namespace lurrin
