/*
 * The tests put a TextModel in a known state, drive it as keys and pastes would, and read back the
 * text, anchor and caret. Where a table gives a limit, it is set before the text it cuts, and a
 * selection is made after the text, since setting a text places the caret itself. Edits go through
 * type and paste, whose different EditKind decides how undo groups them. The last part registers a
 * listener and compares its record of calls, in order.
 */
#include "text_edit/core/text_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

// The editing model under every box, without widgets: what a box takes in, what setting the
// text forgets, how an arrow collapses a selection, how edits group into undo steps, and what
// the views are told of each change.

namespace lurrin {
namespace {

// Inserts one UTF-16 unit at a time, like separate key presses, so that grouping into undo steps
// is put to use. A surrogate pair would arrive as two halves; give that to paste instead.
void type(TextModel& model, std::u16string_view chars) {
    for (char16_t c : chars) model.insert(std::u16string(1, c), EditKind::Typing);
}

// Separate makes the whole text one undo step, which neither joins the typing before it nor takes
// in the typing after it.
void paste(TextModel& model, std::u16string_view text) {
    model.insert(text, EditKind::Separate);
}

// ---- what a box takes in -----------------------------------------------------------------------

struct TakenRow {
    const char* name;
    LineMode mode;
    // The most UTF-16 units the box may hold; only a one-line box heeds it.
    std::size_t limit;
    std::u16string before;
    std::size_t selectFrom;  // the selection typed or pasted over
    std::size_t selectTo;
    std::u16string incoming;
    std::u16string after;
    std::size_t caret;
    friend void PrintTo(const TakenRow& row, std::ostream* out) { *out << row.name; }
};

constexpr std::size_t kNoLimit = TextModel::kNoLimit;
constexpr LineMode kSingle = LineMode::Single;
constexpr LineMode kMulti = LineMode::Multi;

class WhatABoxTakes : public testing::TestWithParam<TakenRow> {
protected:
    // The row's box before the paste: its limit, its text and its selection.
    static void prepare(TextModel& model, const TakenRow& row) {
        // Limit first, so that setText already obeys it; selection last, because its offsets are
        // into the new text and setText moves the caret.
        model.setMaxLength(row.limit);
        model.setText(row.before);
        model.selectOffsets(row.selectFrom, row.selectTo);
    }
};

TEST_P(WhatABoxTakes, OfAPasteTheFirstLineAndWholeCharactersUnderTheLimit) {
    const TakenRow& row = GetParam();
    TextModel model(row.mode);
    prepare(model, row);
    paste(model, row.incoming);
    EXPECT_EQ(model.text(), row.after);
    EXPECT_EQ(model.caretOffset(), row.caret);
    EXPECT_FALSE(model.hasSelection());
}

// A text handed over takes the same, and undoes and redoes the same, whether or not its buffer
// could become the line.
TEST_P(WhatABoxTakes, TheSameOfATextHandedOver) {
    const TakenRow& row = GetParam();
    TextModel model(row.mode);
    prepare(model, row);
    const std::u16string before = model.text();
    model.insertMoved(std::u16string(row.incoming), EditKind::Separate);
    EXPECT_EQ(model.text(), row.after);
    EXPECT_EQ(model.caretOffset(), row.caret);
    EXPECT_FALSE(model.hasSelection());
    // Some rows take nothing, such as NothingAtTheLimit, and then there is no change to undo and
    // redo.
    if (model.text() == before) return;
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(model.text(), before);
    ASSERT_TRUE(model.redo());
    EXPECT_EQ(model.text(), row.after);
}

// The whole line is selected, so nothing of it stays to be joined with the pasted text and the
// pasted buffer can serve as the line. At this length the text is surely on the heap, so its
// address shows whether it was copied.
TEST(AHandedOverText, BecomesTheLineItReplacesWithoutACopy) {
    TextModel model(kSingle);
    model.setText(u"old");
    model.selectAll();
    std::u16string pasted(100000, u'k');
    const char16_t* buffer = pasted.data();
    model.insertMoved(std::move(pasted), EditKind::Separate);
    EXPECT_EQ(model.lines().line(0).data(), buffer);
    EXPECT_EQ(model.lines().line(0).size(), 100000u);
    EXPECT_EQ(model.caretOffset(), 100000u);
}

// The room is the limit less what stays once the selection is gone. CutAtTheLimit has 5 - 3 = 2
// units and takes de; TheSelectionMakesRoom has 3 - 0 = 3 and takes xyz. A break at the start lets
// nothing in, yet the selection still goes. LinesKeepEveryLine turns its three breaks into LF, so
// 6 units go in at 1 and the caret ends at 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, WhatABoxTakes,
    testing::Values(
        TakenRow{"OneLineWhole", kSingle, kNoLimit, u"ab", 1, 1, u"XY", u"aXYb", 3},
        TakenRow{"FirstLineOfCrLf", kSingle, kNoLimit, u"ab", 2, 2, u"cd\r\nef", u"abcd", 4},
        TakenRow{"FirstLineOfLf", kSingle, kNoLimit, u"", 0, 0, u"cd\nef", u"cd", 2},
        TakenRow{"FirstLineOfCr", kSingle, kNoLimit, u"", 0, 0, u"cd\ref", u"cd", 2},
        TakenRow{"SeparatorsAreText", kSingle, kNoLimit, u"", 0, 0, u"a\u2028b", u"a\u2028b", 3},
        TakenRow{"ABreakFirstTakesNothing", kSingle, kNoLimit, u"ab", 1, 1, u"\nxy", u"ab", 1},
        TakenRow{"ABreakFirstStillReplacesTheSelection", kSingle, kNoLimit, u"abc", 0, 2, u"\nxy",
                 u"c", 0},
        TakenRow{"CutAtTheLimit", kSingle, 5, u"abc", 3, 3, u"defg", u"abcde", 5},
        TakenRow{"NothingAtTheLimit", kSingle, 3, u"abc", 1, 1, u"x", u"abc", 1},
        TakenRow{"APairDoesNotFitInOneUnit", kSingle, 4, u"abc", 3, 3, u"\U0001F600", u"abc", 3},
        TakenRow{"APairFitsInTwo", kSingle, 5, u"abc", 3, 3, u"\U0001F600!", u"abc\U0001F600", 5},
        TakenRow{"TheCutNeverSplitsAPair", kSingle, 5, u"ab", 2, 2, u"x\U0001F600\U0001F600",
                 u"abx\U0001F600", 5},
        TakenRow{"TheSelectionMakesRoom", kSingle, 3, u"abc", 0, 3, u"xyz!", u"xyz", 3},
        TakenRow{"LinesKeepEveryLine", kMulti, kNoLimit, u"ab", 1, 1, u"1\r\n2\r3\n",
                 u"a1\n2\n3\nb", 7},
        TakenRow{"LinesHaveNoLimit", kMulti, 2, u"", 0, 0, u"abcdef", u"abcdef", 6}),
    CaseName());

struct SetTextRow {
    const char* name;
    LineMode mode;
    std::size_t limit;
    std::u16string text;
    std::u16string kept;
    std::size_t caret;
    friend void PrintTo(const SetTextRow& row, std::ostream* out) { *out << row.name; }
};

class SettingTheText : public testing::TestWithParam<SetTextRow> {};

TEST_P(SettingTheText, KeepsWhatTheBoxTakesAndForgetsTheHistory) {
    const SetTextRow& row = GetParam();
    TextModel model(row.mode);
    model.setMaxLength(row.limit);
    // Leaves something to redo, which setText must forget. Without a limit, undo takes back the
    // paste and the typing can still be undone. With a limit of 4 the typing stops at "type", the
    // paste finds no room, and undo takes back the typing.
    type(model, u"typed");
    paste(model, u" pasted");
    ASSERT_TRUE(model.canUndo());
    model.undo();
    ASSERT_TRUE(model.canRedo());
    model.setText(row.text);
    EXPECT_EQ(model.text(), row.kept);
    EXPECT_EQ(model.caretOffset(), row.caret);
    EXPECT_FALSE(model.canUndo());
    EXPECT_FALSE(model.canRedo());
    EXPECT_FALSE(model.undo());
    EXPECT_EQ(model.text(), row.kept);
}

// The caret goes to the end in a one-line box and to the start in a many-line one. In
// NeverInsideAPair the pair would need a fifth unit under a limit of 4, so only the 3 letters are
// kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingTheText,
    testing::Values(
        SetTextRow{"AOneLineBoxPutsTheCaretAtTheEnd", kSingle, kNoLimit, u"title", u"title", 5},
        SetTextRow{"ClearingAOneLineBox", kSingle, kNoLimit, u"", u"", 0},
        SetTextRow{"AOneLineBoxTakesTheFirstLine", kSingle, kNoLimit, u"one\r\ntwo", u"one", 3},
        SetTextRow{"AOneLineBoxCutsAtTheLimit", kSingle, 4, u"abcdef", u"abcd", 4},
        SetTextRow{"NeverInsideAPair", kSingle, 4, u"abc\U0001F600", u"abc", 3},
        SetTextRow{"LinesPutTheCaretAtTheStart", kMulti, kNoLimit, u"<meta>\r\n<meta>",
                   u"<meta>\n<meta>", 0},
        SetTextRow{"ClearingLines", kMulti, kNoLimit, u"", u"", 0}),
    CaseName());

TEST(MaxLength, LoweredBelowTheTextCutsItAtAWholeCharacter) {
    TextModel model(kSingle);
    model.setText(u"ab\U0001F600cd");
    // The text has 6 units and the pair fills offsets 2 and 3, so a cut at 3 would leave half of
    // it; the cut moves back to 2.
    model.setMaxLength(3);
    EXPECT_EQ(model.text(), u"ab");
    // Raising the limit does not bring back what was cut. The pair pasted next lands after ab, so
    // the caret must have come back from 6 to 2.
    model.setMaxLength(10);
    paste(model, u"\U0001F600");
    EXPECT_EQ(model.text(), u"ab\U0001F600");
}

// ---- the caret
// ------------------------------------------------------------------------------------

struct CollapseRow {
    const char* name;
    std::size_t anchor;
    std::size_t caret;
    // forwards stands for the right arrow and keepAnchor for Shift held.
    bool forwards;
    bool keepAnchor;
    std::size_t newAnchor;
    std::size_t newCaret;
    friend void PrintTo(const CollapseRow& row, std::ostream* out) { *out << row.name; }
};

class AnArrow : public testing::TestWithParam<CollapseRow> {};

// The caret is stated outright: a stock box offscreen does not collapse at all, so it cannot
// stand as the reference here.
TEST_P(AnArrow, CollapsesASelectionToTheEndItPointsToOrMovesOn) {
    const CollapseRow& row = GetParam();
    for (const LineMode mode : {kSingle, kMulti}) {
        TextModel model(mode);
        model.setText(u"abcdef");
        model.selectOffsets(row.anchor, row.caret);
        model.moveByCharacter(row.forwards, row.keepAnchor);
        EXPECT_EQ(model.anchorOffset(), row.newAnchor);
        EXPECT_EQ(model.caretOffset(), row.newCaret);
        // A key is typed as well, to show that it lands where the offsets say. It replaces what is
        // still selected: after ShiftRightExtends, with 1 to 5 selected, abcdef becomes aXf. With
        // no selection low equals high and X only goes in.
        type(model, u"X");
        const std::u16string_view before = u"abcdef";
        const std::size_t low = std::min(row.newAnchor, row.newCaret);
        const std::size_t high = std::max(row.newAnchor, row.newCaret);
        const std::u16string expected =
            std::u16string(before.substr(0, low)) + u"X" + std::u16string(before.substr(high));
        EXPECT_EQ(model.text(), expected) << "typed after the arrow";
    }
}

// With a selection the arrow goes to its edge, not one step from the caret: with the anchor at 4
// and the caret at 1, right gives 4, not 2. With Shift only the caret moves, from 4 to 5 or 3, and
// the anchor stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnArrow,
    testing::Values(CollapseRow{"RightOverASelectionMadeLeftwards", 4, 1, true, false, 4, 4},
                    CollapseRow{"RightOverASelectionMadeRightwards", 1, 4, true, false, 4, 4},
                    CollapseRow{"LeftOverASelectionMadeLeftwards", 4, 1, false, false, 1, 1},
                    CollapseRow{"LeftOverASelectionMadeRightwards", 1, 4, false, false, 1, 1},
                    CollapseRow{"RightWithoutASelectionMoves", 2, 2, true, false, 3, 3},
                    CollapseRow{"LeftWithoutASelectionMoves", 2, 2, false, false, 1, 1},
                    CollapseRow{"ShiftRightExtends", 1, 4, true, true, 1, 5},
                    CollapseRow{"ShiftLeftShrinks", 1, 4, false, true, 1, 3},
                    CollapseRow{"RightAtTheEndStays", 6, 6, true, false, 6, 6},
                    CollapseRow{"LeftAtTheStartStays", 0, 0, false, false, 0, 0}),
    CaseName());

TEST(Steps, CrossLineBreaksInLinesAndStopAtTheEndsOfOne) {
    TextModel lines(kMulti);
    lines.setText(u"ab\ncd");
    lines.selectOffsets(2, 2);
    lines.move(TextModel::Step::NextCharacter, false);
    EXPECT_EQ(lines.caret(), (TextPos{1, 0}));
    lines.move(TextModel::Step::PreviousWord, false);
    EXPECT_EQ(lines.caret(), (TextPos{0, 2}));
    lines.move(TextModel::Step::LineStart, true);
    EXPECT_EQ(lines.selectedText(), u"ab");

    TextModel one(kSingle);
    one.setText(u"ab cd");
    one.move(TextModel::Step::NextCharacter, false);
    EXPECT_EQ(one.caretOffset(), 5u);
    one.move(TextModel::Step::PreviousWord, false);
    EXPECT_EQ(one.caretOffset(), 3u);
}

TEST(Steps, NeverStopInsideASurrogatePair) {
    TextModel model(kSingle);
    model.setText(u"a\U0001F600b");
    // Offset 2 is between the halves of the pair, so the caret is put at 1, before it. The next
    // step goes over both units to 3.
    model.selectOffsets(2, 2);
    EXPECT_EQ(model.caretOffset(), 1u);
    model.move(TextModel::Step::NextCharacter, false);
    EXPECT_EQ(model.caretOffset(), 3u);
    model.deleteBackward();
    EXPECT_EQ(model.text(), u"ab");
}

// ---- deleting
// -------------------------------------------------------------------------------------

struct DeleteRow {
    const char* name;
    std::u16string before;
    std::size_t anchor;
    std::size_t caret;
    bool (TextModel::*key)();
    std::u16string after;
    std::size_t newCaret;
    friend void PrintTo(const DeleteRow& row, std::ostream* out) { *out << row.name; }
};

class DeletingKeys : public testing::TestWithParam<DeleteRow> {};

TEST_P(DeletingKeys, TakeTheSelectionOrTheirStep) {
    const DeleteRow& row = GetParam();
    // Many-line mode, since a one-line box would keep only the first line and the line-break rows
    // could not be set up.
    TextModel model(kMulti);
    model.setText(row.before);
    model.selectOffsets(row.anchor, row.caret);
    (model.*row.key)();
    EXPECT_EQ(model.text(), row.after);
    EXPECT_EQ(model.caretOffset(), row.newCaret);
}

// Backspace takes one code point, not one visible character: an e with a combining accent loses
// the accent alone, while a surrogate pair goes whole. A selection is removed instead of the step,
// and the caret lands at its lower end whichever way it was made. DeleteAWordOn takes the space
// after the word too.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeletingKeys,
    testing::Values(
        DeleteRow{"BackspaceOneUnit", u"abc", 2, 2, &TextModel::deleteBackward, u"ac", 1},
        DeleteRow{"BackspaceAPairWhole", u"a\U0001F600", 3, 3, &TextModel::deleteBackward, u"a", 1},
        DeleteRow{"BackspaceAMarkAlone", u"e\u0301", 2, 2, &TextModel::deleteBackward, u"e", 1},
        DeleteRow{"BackspaceALineBreak", u"ab\ncd", 3, 3, &TextModel::deleteBackward, u"abcd", 2},
        DeleteRow{"BackspaceTheSelection", u"abcd", 3, 1, &TextModel::deleteBackward, u"ad", 1},
        DeleteRow{"BackspaceAtTheStart", u"ab", 0, 0, &TextModel::deleteBackward, u"ab", 0},
        DeleteRow{"DeleteOneCharacter", u"abc", 1, 1, &TextModel::deleteForward, u"ac", 1},
        DeleteRow{"DeleteALineBreak", u"ab\ncd", 2, 2, &TextModel::deleteForward, u"abcd", 2},
        DeleteRow{"DeleteTheSelection", u"abcd", 1, 3, &TextModel::deleteForward, u"ad", 1},
        DeleteRow{"DeleteAtTheEnd", u"ab", 2, 2, &TextModel::deleteForward, u"ab", 2},
        DeleteRow{"DeleteAWordBack", u"one two", 7, 7, &TextModel::deleteWordBackward, u"one ", 4},
        DeleteRow{"DeleteAWordOn", u"one two", 0, 0, &TextModel::deleteWordForward, u"two", 0}),
    CaseName());

// ---- undo steps
// -------------------------------------------------------------------------------------

struct UndoRow {
    const char* name;
    std::function<void(TextModel&)> edit;
    // Each row starts from an empty model, so the last entry is the empty text.
    std::vector<std::u16string> afterEachUndo;  // until nothing is left to undo
    friend void PrintTo(const UndoRow& row, std::ostream* out) { *out << row.name; }
};

class UndoSteps : public testing::TestWithParam<UndoRow> {};

TEST_P(UndoSteps, GroupAsTypingInARowAndRedoBackToTheEnd) {
    const UndoRow& row = GetParam();
    for (const LineMode mode : {kSingle, kMulti}) {
        TextModel model(mode);
        row.edit(model);
        const std::u16string edited = model.text();
        std::vector<std::u16string> seen;
        while (model.undo()) seen.push_back(model.text());
        EXPECT_EQ(seen, row.afterEachUndo);
        // redo does its work in the condition. It runs until nothing is left to redo, which must
        // restore the last text however many steps there were.
        while (model.redo()) {
        }
        EXPECT_EQ(model.text(), edited);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoSteps,
    testing::Values(UndoRow{"TypingInARowIsOneStep", [](TextModel& m) { type(m, u"abc"); }, {u""}},
                    UndoRow{"ACaretMoveEndsTheStep",
                            [](TextModel& m) {
                                type(m, u"ab");
                                m.moveByCharacter(false, false);
                                type(m, u"X");
                            },
                            {u"ab", u""}},
                    UndoRow{"ACaretMovedAwayAndBackEndsTheStep",
                            [](TextModel& m) {
                                type(m, u"ab");
                                // The two moves bring the caret back to 2, where the typing
                                // stopped, but they have ended the step, so the X of abX is undone
                                // alone.
                                m.moveByCharacter(false, false);
                                m.moveByCharacter(true, false);
                                type(m, u"X");
                            },
                            {u"ab", u""}},
                    UndoRow{"EachPasteIsAStepOfItsOwn",
                            [](TextModel& m) {
                                type(m, u"ab");
                                paste(m, u"cd");
                                paste(m, u"ef");
                                type(m, u"gh");
                            },
                            {u"abcdef", u"abcd", u"ab", u""}},
                    UndoRow{"BackspacesInARowAreOneStep",
                            [](TextModel& m) {
                                paste(m, u"abcd");
                                // The two go from abcd to ab and come back in one undo. The X
                                // typed next starts another step, though no caret move lies
                                // between.
                                m.deleteBackward();
                                m.deleteBackward();
                                type(m, u"X");
                            },
                            {u"ab", u"abcd", u""}},
                    UndoRow{"DeletesInARowAreOneStep",
                            [](TextModel& m) {
                                paste(m, u"abcd");
                                m.move(TextModel::Step::Start, false);
                                m.deleteForward();
                                m.deleteForward();
                            },
                            {u"abcd", u""}},
                    UndoRow{"TypingOverASelectionIsOneStepWithIt",
                            [](TextModel& m) {
                                paste(m, u"abcd");
                                m.selectOffsets(1, 3);
                                // X removes bc and starts the step, and Y joins it, so one undo
                                // leads from aXYd straight back to abcd.
                                type(m, u"XY");
                            },
                            {u"abcd", u""}},
                    UndoRow{"AnUndoEndsTheTypingStep",
                            [](TextModel& m) {
                                type(m, u"ab");
                                paste(m, u"cd");
                                // Puts the caret back right after ab, yet ef does not join that
                                // step. Typing it also drops the redo of cd: redoing to the end
                                // must give abef.
                                m.undo();
                                type(m, u"ef");
                            },
                            {u"ab", u""}}),
    CaseName());

// The sequence after which a stock QLineEdit puts its caret past the end of its text.
TEST(UndoAndRedo, LeaveTheCaretInsideTheTextSoTheNextKeyLandsAtItsEnd) {
    TextModel model(kSingle);
    type(model, u"xyab");
    paste(model, u"cd");
    // The two undos take back the paste and then the typing; the one redo brings back only the
    // typing, with the caret at 4.
    model.undo();
    model.undo();
    model.redo();
    EXPECT_EQ(model.text(), u"xyab");
    EXPECT_EQ(model.caretOffset(), 4u);
    type(model, u"Q");
    EXPECT_EQ(model.text(), u"xyabQ");
}

TEST(UndoAndRedo, UndoGivesBackTheSelectionThatWasTypedOver) {
    TextModel model(kMulti);
    paste(model, u"one two");
    // Anchor 7 and caret 4, a selection made leftwards. The undo must restore that direction, not
    // just the range.
    model.selectOffsets(7, 4);
    type(model, u"2");
    model.undo();
    EXPECT_EQ(model.text(), u"one two");
    EXPECT_EQ(model.anchorOffset(), 7u);
    EXPECT_EQ(model.caretOffset(), 4u);
}

// ---- what the views are told
// ----------------------------------------------------------------------

class Recorder : public TextModelListener {
public:
    // Registers itself and then writes down each call as a line of text. It keeps a reference to
    // the model, so it must not outlive it.
    explicit Recorder(TextModel& model) : model_(model) { model.setListener(this); }
    bool wantsChangedText() const override { return true; }
    // Gives lines such as text@1 -bc +X: the offset, the text taken out and the text put in,
    // copied so that the record stands by itself.
    void onTextChange(const TextChange& change) override {
        told.push_back(u"text@" + number(change.at) + u" -" + std::u16string(change.removed) +
                       u" +" + std::u16string(change.inserted) + (change.reset ? u" reset" : u""));
    }
    // Only the old selection is passed in. The new one is read from the model, which must
    // therefore have moved already when it calls.
    void onSelectionChange(TextSelection before) override {
        told.push_back(u"selection " + number(before.anchor) + u"," + number(before.position) +
                       u" to " + number(model_.anchorOffset()) + u"," +
                       number(model_.caretOffset()));
    }
    std::vector<std::u16string> told;

private:
    static std::u16string number(std::size_t n) {
        const std::string s = std::to_string(n);
        return {s.begin(), s.end()};
    }
    TextModel& model_;
};

struct ToldRow {
    const char* name;
    std::function<void(TextModel&)> act;
    std::vector<std::u16string> told;
    friend void PrintTo(const ToldRow& row, std::ostream* out) { *out << row.name; }
};

class Listeners : public testing::TestWithParam<ToldRow> {};

TEST_P(Listeners, AreToldOfEveryChangeWhateverCausedIt) {
    TextModel model(kSingle);
    model.setText(u"abcd");
    model.selectOffsets(2, 2);
    // Registered after the set-up, so the record starts with act. The model then holds abcd with
    // the caret at 2.
    Recorder recorder(model);
    GetParam().act(model);
    EXPECT_EQ(recorder.told, GetParam().told);
}

// An edit tells of its text first and of the selection after it, and a selection that stays as it
// was is not told: deleteForward takes c but leaves the caret at 2. SetText is one change at 0
// with the whole old and new text, marked reset; its caret is at 2 before and after.
INSTANTIATE_TEST_SUITE_P(
    Cases, Listeners,
    testing::Values(
        ToldRow{"Typing",
                [](TextModel& m) { type(m, u"X"); },
                {u"text@2 - +X", u"selection 2,2 to 3,3"}},
        ToldRow{"Backspace",
                [](TextModel& m) { m.deleteBackward(); },
                {u"text@1 -b +", u"selection 2,2 to 1,1"}},
        ToldRow{"DeleteMovesNoCaret", [](TextModel& m) { m.deleteForward(); }, {u"text@2 -c +"}},
        ToldRow{"TypingOverASelection",
                [](TextModel& m) {
                    m.selectOffsets(1, 3);
                    type(m, u"X");
                },
                {u"selection 2,2 to 1,3", u"text@1 -bc +X", u"selection 1,3 to 2,2"}},
        ToldRow{"UndoAndRedo",
                [](TextModel& m) {
                    type(m, u"X");
                    // Told like any other edit, with the removed and inserted texts changed round,
                    // and then the caret going from 3 to 2.
                    m.undo();
                    m.redo();
                },
                {u"text@2 - +X", u"selection 2,2 to 3,3", u"text@2 -X +", u"selection 3,3 to 2,2",
                 u"text@2 - +X", u"selection 2,2 to 3,3"}},
        ToldRow{"SetText", [](TextModel& m) { m.setText(u"xy"); }, {u"text@0 -abcd +xy reset"}},
        ToldRow{"NothingTakenTellsNothing",
                [](TextModel& m) {
                    // The text has 4 units already, so the limit cuts nothing and the paste finds
                    // no room. The first two moves reach 3 and 4; the third, at the end, tells
                    // nothing.
                    m.setMaxLength(4);
                    paste(m, u"more");
                    m.moveByCharacter(true, false);
                    m.moveByCharacter(true, false);
                    m.moveByCharacter(true, false);
                },
                {u"selection 2,2 to 3,3", u"selection 3,3 to 4,4"}}),
    CaseName());

}  // namespace
}  // namespace lurrin
