/*
 * Checks how single edits are grouped into undo steps, what text and selection undo and redo bring
 * back, and how the step and text limits drop old steps. A small in-memory editor owns a text, a
 * selection and a history. Every edit is recorded first, with the text it removes, and only then
 * applied; undo and redo ask the history for a revision and write it into the text. The table rows
 * run a few edits, undo them to the start and redo them to the end, while the separate tests look
 * at counts of steps and units after particular sequences.
 */
#include "text_edit/core/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "text_edit/core/line_store.h"

namespace lurrin {
namespace {

// A text and a selection edited the way the output box edits, into a history.
class Editor {
public:
    explicit Editor(std::u16string text = {}, std::size_t caret = 0,
                    EditHistory history = EditHistory())
        : text_(std::move(text)), anchor_(caret), caret_(caret), history_(std::move(history)) {}

    // Each character is recorded as an edit of its own, as separate key presses would be, so a run
    // of typing is one step only if the history merges the records. With a selection, the first
    // character replaces it and the others follow at the caret.
    void type(std::u16string_view chars) {
        for (char16_t c : chars) replaceSelection(EditKind::Typing, std::u16string(1, c));
    }
    void paste(std::u16string_view chars) { replaceSelection(EditKind::Separate, chars); }
    void enter() { replaceSelection(EditKind::Separate, u"\n"); }
    void backspace() {
        // Without a selection, the unit before the caret is selected and then replaced by nothing.
        // At the start of the text the selection stays empty, and replaceSelection() returns
        // without recording an edit.
        if (anchor_ == caret_ && caret_ > 0) anchor_ = caret_ - 1;
        replaceSelection(EditKind::DeleteBackward, u"");
    }
    void del() {
        // The mirror of backspace(): the unit after the caret is taken, and at the end of the text
        // nothing is recorded. The caret ends where it was, so repeated deletes all happen at the
        // same place.
        if (anchor_ == caret_ && caret_ < text_.size()) anchor_ = caret_ + 1;
        replaceSelection(EditKind::DeleteForward, u"");
    }
    void select(std::size_t anchor, std::size_t caret) {
        // Selecting what is already selected must not end a run of typing. Only a real change
        // reaches breakMerging(), which is why moving away and back counts as two changes and does
        // end it.
        if (anchor == anchor_ && caret == caret_) return;
        history_.breakMerging();
        anchor_ = anchor;
        caret_ = caret;
    }
    void moveTo(std::size_t caret) { select(caret, caret); }
    // The caret put elsewhere without a word to the history, as a caller that forgot
    // breakMerging() would: only the places of the edits can then keep them apart.
    void jumpTo(std::size_t caret) { anchor_ = caret_ = caret; }

    bool undo() {
        // The history has to be asked before the text changes: it reads the inserted text through
        // current() so that it can redo the step, and the replacement below removes exactly that
        // text.
        const std::optional<Revision> revision = history_.undo(current());
        if (!revision) return false;
        text_.replace(revision->at, revision->replaced, revision->text);
        anchor_ = revision->before.anchor;
        caret_ = revision->before.position;
        return true;
    }
    bool redo() {
        const std::optional<Revision> revision = history_.redo(current());
        if (!revision) return false;
        text_.replace(revision->at, revision->replaced, revision->text);
        // Redo leaves a bare caret after the text put back, where the edit itself had left it,
        // while undo restores both ends of the earlier selection.
        anchor_ = caret_ = revision->at + revision->text.size();
        return true;
    }

    const std::u16string& text() const { return text_; }
    TextSelection selection() const { return {anchor_, caret_}; }
    const EditHistory& history() const { return history_; }

private:
    // All edits pass through here. The order matters: the removed text and the old selection are
    // recorded while they still exist, and only then are the text and the caret changed.
    void replaceSelection(EditKind kind, std::u16string_view with) {
        const std::size_t from = std::min(anchor_, caret_);
        const std::size_t to = std::max(anchor_, caret_);
        // Nothing selected and nothing to insert is no edit. Recording it would add a step whose
        // undo changes nothing.
        if (from == to && with.empty()) return;
        history_.record(kind, from, text_.substr(from, to - from), with.size(), selection());
        // Rebuilt rather than replaced in place, which mingw's GCC 12 takes at -O3 for an
        // overlapping copy (a false -Wrestrict).
        text_ = text_.substr(0, from) + std::u16string(with) + text_.substr(to);
        anchor_ = caret_ = from + with.size();
    }

    // Lets the history fetch units that are in the text at the time of the call. The function
    // captures this editor by address, so it must not be kept beyond the editor's life.
    EditHistory::TextSource current() const {
        return [this](std::size_t at, std::size_t units) { return text_.substr(at, units); };
    }

    std::u16string text_;
    std::size_t anchor_;
    std::size_t caret_;
    EditHistory history_;
};

struct MergeRow {
    const char* name;
    std::u16string text;
    // Where the bare caret stands before the first edit; a row that needs a selection makes it in
    // its edits.
    std::size_t caret;
    std::function<void(Editor&)> edits;
    std::u16string after;
    // The text after each undo in turn, back to the start.
    std::vector<std::u16string> undone;
    // GoogleTest finds this by argument lookup and prints the row's name in a failure instead of
    // the bytes of the struct.
    friend void PrintTo(const MergeRow& row, std::ostream* out) { *out << row.name; }
};

class EditHistorySteps : public testing::TestWithParam<MergeRow> {};

TEST_P(EditHistorySteps, UndoOneAtATimeAndRedoInOrder) {
    const MergeRow& row = GetParam();
    Editor editor(row.text, row.caret);
    row.edits(editor);
    // A wrong text here means that the row's edits themselves went wrong, so the undo and redo
    // checks would say nothing and the test stops.
    ASSERT_EQ(editor.text(), row.after);
    std::vector<std::u16string> seen;
    while (editor.undo()) seen.push_back(editor.text());
    EXPECT_EQ(seen, row.undone);
    // Redone, the same texts come back the other way.
    std::vector<std::u16string> redone;
    while (editor.redo()) redone.push_back(editor.text());
    // The last text seen is the starting one, which redo never shows, so it is left out and the
    // final text is added. For seen texts "ab" and "", redo has to give "ab" and then "axb". Each
    // row needs at least one undo, or rbegin() + 1 would run past the end.
    std::vector<std::u16string> expected(seen.rbegin() + 1, seen.rend());
    expected.push_back(row.after);
    EXPECT_EQ(redone, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditHistorySteps,
    testing::Values(
        MergeRow{"TypingInARowIsOneStep", u"", 0, [](Editor& e) { e.type(u"abc"); }, u"abc", {u""}},
        MergeRow{"ACaretMoveStartsANewStep",
                 u"",
                 0,
                 [](Editor& e) {
                     e.type(u"ab");
                     e.moveTo(1);
                     e.type(u"x");
                 },
                 u"axb",
                 {u"ab", u""}},
        MergeRow{"AMoveAwayAndBackStartsANewStep",
                 u"",
                 0,
                 [](Editor& e) {
                     e.type(u"ab");
                     // The caret ends at 2 again, right after "ab", so the places alone would let
                     // "c" join. The two moves are what keep it apart.
                     e.moveTo(0);
                     e.moveTo(2);
                     e.type(u"c");
                 },
                 u"abc",
                 {u"ab", u""}},
        MergeRow{"ASelectionChangeStartsANewStep",
                 u"abc",
                 3,
                 [](Editor& e) {
                     e.type(u"d");
                     e.select(0, 1);
                     // "X" replaces the selected "a" and "Y" follows it as part of the same step,
                     // so one undo goes from "XYbcd" to "abcd".
                     e.type(u"XY");
                 },
                 u"XYbcd",
                 {u"abcd", u"abc"}},
        MergeRow{"TypingOverASelectionJoinsTheTypingAfter",
                 u"hello",
                 0,
                 [](Editor& e) {
                     e.select(0, 5);
                     // Only "b" removes "hello"; "y" and "e" are plain insertions after it. As all
                     // three form one step, a single undo brings the whole word back.
                     e.type(u"bye");
                 },
                 u"bye",
                 {u"hello"}},
        MergeRow{"BackspacesInARowAreOneStep",
                 u"abcd",
                 4,
                 [](Editor& e) {
                     e.backspace();
                     e.backspace();
                     e.backspace();
                 },
                 u"a",
                 {u"abcd"}},
        MergeRow{"BackspacesAcrossALineBreakAreOneStep",
                 u"ab\ncd",
                 4,
                 [](Editor& e) {
                     // The caret stands between "c" and "d". The first backspace takes "c" and the
                     // second the line break, which does not end the run.
                     e.backspace();
                     e.backspace();
                 },
                 u"abd",
                 {u"ab\ncd"}},
        MergeRow{"DeletesInARowAreOneStep",
                 u"abcd",
                 0,
                 [](Editor& e) {
                     e.del();
                     e.del();
                 },
                 u"cd",
                 {u"abcd"}},
        MergeRow{"TypingElsewhereIsAStepOfItsOwn",
                 u"",
                 0,
                 [](Editor& e) {
                     e.type(u"ab");
                     e.jumpTo(0);
                     // "ab" ended at 2 and this key goes in at 0, so it does not continue the run
                     // although nothing told the history to stop merging.
                     e.type(u"x");
                 },
                 u"xab",
                 {u"ab", u""}},
        MergeRow{"BackspacesElsewhereAreTwoSteps",
                 u"abcdef",
                 4,
                 [](Editor& e) {
                     e.backspace();
                     e.jumpTo(5);
                     // The first backspace left the caret at 3. This one takes the unit from 4 to
                     // 5, which does not end where the earlier removal began, so it is a new step.
                     e.backspace();
                 },
                 u"abce",
                 {u"abcef", u"abcdef"}},
        MergeRow{"DeletesElsewhereAreTwoSteps",
                 u"abcdef",
                 4,
                 [](Editor& e) {
                     e.del();
                     e.jumpTo(1);
                     // Deletes in a row share one place. The first was at 4 and this one is at 1,
                     // so they stay apart.
                     e.del();
                 },
                 u"acdf",
                 {u"abcdf", u"abcdef"}},
        MergeRow{"BackspaceThenDeleteAreTwoSteps",
                 u"abcd",
                 2,
                 [](Editor& e) {
                     e.backspace();
                     // Both removals meet at position 1, so here the kind of the edit, not its
                     // place, separates the steps.
                     e.del();
                 },
                 u"ad",
                 {u"acd", u"abcd"}},
        MergeRow{"TypingThenBackspaceAreTwoSteps",
                 u"",
                 0,
                 [](Editor& e) {
                     e.type(u"abc");
                     e.backspace();
                 },
                 u"ab",
                 {u"abc", u""}},
        MergeRow{"EachPasteIsAStep",
                 u"",
                 0,
                 [](Editor& e) {
                     e.paste(u"xy");
                     e.paste(u"z");
                     // Separate edits join neither each other nor the typing after them, even when
                     // they touch: three undos are needed to empty the text.
                     e.type(u"ab");
                 },
                 u"xyzab",
                 {u"xyz", u"xy", u""}},
        MergeRow{"EnterIsAStepOfItsOwn",
                 u"",
                 0,
                 [](Editor& e) {
                     e.type(u"ab");
                     e.enter();
                     e.type(u"cd");
                 },
                 u"ab\ncd",
                 {u"ab\n", u"ab", u""}},
        MergeRow{"TypingAfterAnUndoStartsANewStep",
                 u"",
                 0,
                 [](Editor& e) {
                     e.type(u"ab");
                     e.moveTo(0);
                     e.moveTo(2);
                     e.type(u"c");
                     e.undo();
                     // Undoing "c" leaves "ab" as the newest step with the caret right behind it.
                     // The "d" must still not join it, and it also replaces "c" as what can be
                     // redone.
                     e.type(u"d");
                 },
                 u"abd",
                 {u"ab", u""}}),
    CaseName());

TEST(EditHistory, UndoGivesBackTheSelectionTheStepBeganWith) {
    Editor editor(u"hello", 0);
    editor.select(1, 4);
    editor.type(u"XY");
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.text(), u"hello");
    // The selection is the one from before "X", the first key of the merged step, and not the bare
    // caret from before "Y".
    EXPECT_EQ(editor.selection(), (TextSelection{1, 4}));
}

TEST(EditHistory, ANewEditDropsWhatCouldBeRedone) {
    Editor editor;
    editor.paste(u"one");
    editor.paste(u"two");
    editor.undo();
    ASSERT_TRUE(editor.history().canRedo());
    editor.paste(u"!");
    EXPECT_FALSE(editor.history().canRedo());
    EXPECT_FALSE(editor.redo());
    EXPECT_EQ(editor.history().stepCount(), 2u);
    // Only "one" and "!" are still counted, 3 + 1 units; the three units of the dropped "two" are
    // gone from the total.
    EXPECT_EQ(editor.history().heldUnits(), 4u);
    editor.undo();
    EXPECT_EQ(editor.text(), u"one");
}

TEST(EditHistory, KeepsOnlyTheNewestStepsWhenFull) {
    Editor editor({}, 0, EditHistory(3));
    for (const char16_t* word : {u"a", u"b", u"c", u"d", u"e"}) editor.paste(word);
    EXPECT_EQ(editor.history().stepCount(), 3u);
    std::vector<std::u16string> seen;
    while (editor.undo()) seen.push_back(editor.text());
    // The steps for "a" and "b" were dropped, so their text can no longer be undone and going back
    // ends at "ab".
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"abcd", u"abc", u"ab"}));
}

TEST(EditHistory, DropsTheOldestStepsPastItsTextBudgetButNeverTheNewest) {
    Editor editor({}, 0, EditHistory(1000, 10));
    editor.paste(u"12345678");
    editor.paste(u"abcdef");
    // Together the pastes come to 8 + 6 = 14 units against a budget of 10, so the older one goes
    // and 6 units stay.
    EXPECT_EQ(editor.history().stepCount(), 1u);
    EXPECT_EQ(editor.history().heldUnits(), 6u);
    editor.select(0, 14);
    // This step removes 14 units and inserts 33, far past the budget by itself, yet it is kept
    // because it is the newest and must still be undoable.
    editor.paste(u"a line far longer than the budget");
    EXPECT_EQ(editor.history().stepCount(), 1u);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.text(), u"12345678abcdef");
}

// A run grown one key at a time holds every unit it took or gave, and so counts towards the
// text budget as a paste of the same size would.
TEST(EditHistory, ARunOfKeysCountsEveryUnitTowardsTheBudget) {
    const std::vector<std::function<void(Editor&)>> runs = {
        [](Editor& e) { e.type(u"abcdef"); },
        [](Editor& e) {
            for (int i = 0; i < 6; ++i) e.backspace();
        },
        [](Editor& e) {
            // The caret starts at the end, where there is nothing to delete. From 2, exactly the
            // six units that the loop needs lie ahead.
            e.moveTo(2);
            for (int i = 0; i < 6; ++i) e.del();
        },
    };
    for (std::size_t run = 0; run < runs.size(); ++run) {
        Editor editor(u"12345678", 8, EditHistory(1000, 10));
        runs[run](editor);
        EXPECT_EQ(editor.history().stepCount(), 1u) << run;
        EXPECT_EQ(editor.history().heldUnits(), 6u) << run;
        // Six and five are past the budget of ten: the run, the oldest, goes.
        editor.paste(u"vwxyz");
        EXPECT_EQ(editor.history().stepCount(), 1u) << run;
    }
}

// A step holds only the text that is not in the box: what it removed while it is done, what it
// inserted while it is undone. Undo and redo hand the text over, so it is never held twice.
TEST(EditHistory, AStepKeepsOnlyTheTextTheBoxDoesNotHold) {
    const std::u16string pasted(1000, u'p');
    Editor editor(u"keep this", 5);
    editor.select(5, 9);
    editor.paste(pasted);
    EXPECT_EQ(editor.history().keptUnits(), 4u);  // "this", gone from the text
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.text(), u"keep this");
    // Undo puts "this" back into the text and takes the thousand pasted units out, so the step now
    // keeps those instead.
    EXPECT_EQ(editor.history().keptUnits(), pasted.size());
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(editor.text(), u"keep " + pasted);
    EXPECT_EQ(editor.history().keptUnits(), 4u);
    // Typing in a row keeps nothing: every key it took is in the text.
    editor.type(u"abc");
    // The three keys form a step after the paste, but only the paste has removed text to keep.
    EXPECT_EQ(editor.history().keptUnits(), 4u);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.text(), u"keep " + pasted);
    EXPECT_EQ(editor.history().keptUnits(), 4u + 3u);
    // Held units count what every step removed and inserted, wherever that text is now: 4 + 1000 +
    // 3. Kept units count only the copies stored in the history, which is why undo changes them.
    EXPECT_EQ(editor.history().heldUnits(), 4u + pasted.size() + 3u);
}

TEST(EditHistory, ClearForgetsEverything) {
    Editor editor;
    editor.type(u"ab");
    editor.paste(u"cd");
    // Leaves one step to undo and one to redo, so that clear() has both sides to empty.
    editor.undo();
    // The editor gives out its history only as const, so the test clears a copy.
    EditHistory history = editor.history();
    history.clear();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.undo([](std::size_t, std::size_t) { return std::u16string(); }));
    EXPECT_EQ(history.heldUnits(), 0u);
}

// The history counts a line break as one unit, as the store holds it.
TEST(EditHistory, LineBreaksAreMadeSingleLineFeedsBeforeBeingKept) {
    // A carriage return with its line feed becomes one line feed, and so does a carriage return
    // alone. The Unicode line and paragraph separators stay as they are.
    EXPECT_EQ(withLineFeeds(u"a\r\nb\rc\u2028d\u2029e\n"), u"a\nb\nc\u2028d\u2029e\n");
    EXPECT_EQ(withLineFeeds(u"no breaks\u00a0\t"), u"no breaks\u00a0\t");
}

}  // namespace
}  // namespace lurrin
