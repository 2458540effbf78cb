#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text_edit/core/edit_history.h"
#include "text_edit/core/line_store.h"

namespace lurrin {

// Where a box's caret may step within one line. The view supplies them, since it knows how the
// text is shaped: what a character is on screen, and where its words start.
class CaretSteps {
public:
    virtual ~CaretSteps() = default;
    virtual std::size_t nextCharacter(std::u16string_view line, std::size_t column) const = 0;
    virtual std::size_t previousCharacter(std::u16string_view line, std::size_t column) const = 0;
    virtual std::size_t nextWord(std::u16string_view line, std::size_t column) const = 0;
    virtual std::size_t previousWord(std::u16string_view line, std::size_t column) const = 0;
};

// Code points for characters and runs of letters and digits for words: what a box has before
// its view is there, and what the model's own tests step by.
class CodePointSteps : public CaretSteps {
public:
    std::size_t nextCharacter(std::u16string_view line, std::size_t column) const override;
    std::size_t previousCharacter(std::u16string_view line, std::size_t column) const override;
    std::size_t nextWord(std::u16string_view line, std::size_t column) const override;
    std::size_t previousWord(std::u16string_view line, std::size_t column) const override;
};

// What one change of the text did. The views redraw from it and tell screen readers of it.
struct TextChange {
    std::size_t at = 0;  // offset of the change
    // Both valid during the call only. `removed` is filled only for a listener that wants the
    // text; so is `inserted` of a reset to several lines.
    std::u16string_view removed;
    std::size_t removedLength = 0;
    std::u16string_view inserted;  // as the text now holds it: every line break one LF
    LineChange lines;
    // The whole text was set: the history is forgotten and the change is not the user's.
    bool reset = false;
    TextSelection before;  // the anchor and the caret before the change
};

// Told of every change, whatever caused it: a key, the mouse, an input method, a screen
// reader, undo, or the program.
class TextModelListener {
public:
    virtual ~TextModelListener() = default;
    // Whether a change should carry all of its text, which may cost a copy.
    virtual bool wantsChangedText() const { return false; }
    virtual void onTextChange(const TextChange& change) = 0;
    // After a text change too, when the edit moved them.
    virtual void onSelectionChange(TextSelection before) = 0;
};

// What an input method is composing at the caret: not part of the text until it is committed.
struct PreeditText {
    std::u16string text;
    std::size_t caret = 0;  // within `text`
    bool empty() const { return text.empty(); }
};

enum class LineMode {
    // One line, as a Windows single-line edit box: of what comes in, the first line, and under
    // the length limit only whole characters.
    Single,
    // Lines, as a multi-line edit box: whatever comes in, line breaks included.
    Multi,
};

// The text of a box, its caret and anchor, its edit history and its preedit, with every
// operation that changes them. Standard C++, so that its rules are tested without widgets.
// Offsets count UTF-16 code units and one for each line break.
class TextModel {
public:
    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

    explicit TextModel(LineMode mode, const CaretSteps* steps = nullptr);

    LineMode mode() const { return mode_; }
    void setListener(TextModelListener* listener) { listener_ = listener; }
    // Steps are the view's; null gives code points.
    void setSteps(const CaretSteps* steps);

    const LineStore& lines() const { return store_; }
    // The whole text, lines joined by LF.
    std::u16string text() const { return store_.text(); }
    std::size_t length() const { return store_.length(); }

    // In whole characters: a text already longer is cut, never between the halves of a pair.
    void setMaxLength(std::size_t units);
    std::size_t maxLength() const { return maxLength_; }

    TextPos caret() const { return caret_; }
    TextPos anchor() const { return anchor_; }
    std::size_t caretOffset() const { return store_.offsetOf(caret_); }
    std::size_t anchorOffset() const { return store_.offsetOf(anchor_); }
    bool hasSelection() const { return caret_ != anchor_; }
    TextPos selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    TextPos selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    std::u16string selectedText() const { return store_.textBetween(anchor_, caret_); }

    // ---- the program's changes: none of them can be undone --------------------------------
    // Replaces the whole text and forgets the history, as a Windows edit box forgets its undo
    // when its text is set. A single line keeps the caret at the end, lines at the start.
    void setText(std::u16string text) { replaceAll(std::move(text), nullptr); }
    // The same for lines, with a text cut where it suited the caller (a long one on another
    // thread); for a box of lines, whose lines it takes as they are.
    // The old lines go to `previous` when it is given, else they are freed at once.
    void setText(CutText text, std::vector<std::u16string>* previous = nullptr) {
        replaceAll(std::move(text), previous);
    }
    void clear() { setText(std::u16string()); }
    // Clears as clear() does, and hands over the lines the text had instead of freeing them,
    // so that a long text's pages can be given back once the cleared box has been drawn.
    std::vector<std::u16string> clearAndTake();

    // ---- the user's changes, each into the history ------------------------------------------
    // Replaces [from, to) (either order) by what the box takes of `text`. Returns whether the
    // text changed.
    bool replace(TextPos from, TextPos to, std::u16string_view text, EditKind kind);
    bool replaceOffsets(std::size_t from, std::size_t to, std::u16string_view text, EditKind kind);
    // In place of the selection, or at the caret.
    bool insert(std::u16string_view text, EditKind kind);
    // The same for a text the caller gives up: where it replaces the whole of a single line,
    // its buffer becomes the line instead of being copied.
    bool insertMoved(std::u16string&& text, EditKind kind);
    // The selection, or one code point back, so that a letter keeps its marks; at a line's
    // start the line break before it.
    bool deleteBackward();
    // The selection, or the character after the caret.
    bool deleteForward();
    bool deleteWordBackward();
    bool deleteWordForward();
    bool undo();
    bool redo();
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    const EditHistory& history() const { return history_; }

    // ---- the caret and the selection -----------------------------------------------------------
    void select(TextPos anchor, TextPos caret);
    void selectOffsets(std::size_t anchor, std::size_t caret);
    void moveTo(TextPos place, bool keepAnchor) { select(keepAnchor ? anchor_ : place, place); }
    void selectAll() { select({}, store_.end()); }
    void deselect() { moveTo(caret_, false); }

    enum class Step {
        NextCharacter,
        PreviousCharacter,
        NextWord,
        PreviousWord,
        LineStart,
        LineEnd,
        Start,
        End,
    };
    void move(Step step, bool keepAnchor);
    // Left or Right, in the text's order: without Shift an arrow over a selection only
    // collapses it to the end it points to.
    void moveByCharacter(bool forwards, bool keepAnchor);
    TextPos stepped(TextPos place, Step step) const;

    // ---- what an input method composes
    // ------------------------------------------------------------
    void setPreedit(std::u16string text, std::size_t caret);
    const PreeditText& preedit() const { return preedit_; }

private:
    void replaceAll(std::u16string text, std::vector<std::u16string>* previous);
    void replaceAll(CutText text, std::vector<std::u16string>* previous);
    // How much of `text` the box takes in place of `replacedUnits` of its text.
    std::size_t takenLength(std::u16string_view text, std::size_t replacedUnits) const;
    // Changes the text without a word to the history, as undo and redo do, and tells of it.
    // `text` has its breaks as the store holds them; `oneLine` says it has none.
    // With `moved`, the text is that string, which replaces the whole of a single line.
    void apply(TextPos from, TextPos to, std::u16string_view text, bool oneLine,
               std::u16string* moved = nullptr);
    void tellSelection(TextSelection before);
    // What undo and redo read back of the text.
    EditHistory::TextSource currentText() const;
    TextSelection offsets() const { return {anchorOffset(), caretOffset()}; }

    LineMode mode_;
    const CaretSteps* steps_;
    TextModelListener* listener_ = nullptr;
    LineStore store_;
    EditHistory history_;
    TextPos caret_;
    TextPos anchor_;
    PreeditText preedit_;
    std::size_t maxLength_ = kNoLimit;
};

}  // namespace lurrin
