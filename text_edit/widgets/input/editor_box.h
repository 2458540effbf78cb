#pragma once

#include <QPoint>
#include <QString>
#include <QTextCursor>
#include <algorithm>
#include <cstddef>
#include <utility>

#include "text_edit/core/text_model.h"

namespace lurrin {

struct KeyCommand;
struct Preedit;

// An offset or a length from a Qt interface, where below zero means none.
inline std::size_t unitsFrom(int value) {
    return static_cast<std::size_t>(std::max(0, value));
}

// A box over the editing model, which it holds and listens to: the edits every box offers its
// window and its menu, and what the shared input needs of the box beyond its model, which only
// the box's layout knows.
class EditorBox : private TextModelListener {
public:
    explicit EditorBox(LineMode mode) : model_(mode) { model_.setListener(this); }
    ~EditorBox() override { model_.setListener(nullptr); }
    EditorBox(const EditorBox&) = delete;
    EditorBox& operator=(const EditorBox&) = delete;

    TextModel& model() { return model_; }
    const TextModel& model() const { return model_; }

    void copy() const;
    void cut();
    void paste();
    void undo() { model().undo(); }
    void redo() { model().redo(); }
    void selectAll() { model().selectAll(); }
    QString selectedText() const;
    // As a screen reader or the program edits: one step of the history.
    void replaceText(int start, int end, const QString& text);
    bool isUndoAvailable() const { return model().canUndo(); }
    bool isRedoAvailable() const { return model().canRedo(); }

    // Whether the text at the caret runs right to left, which turns Left and Right round.
    virtual bool rightToLeftAtCaret() const = 0;
    // Up and Down, a line or a page: where they land is a matter of the layout. A single line
    // takes neither.
    virtual void moveVertically(QTextCursor::MoveOperation /*operation*/, bool /*keepAnchor*/,
                                bool /*byPage*/) {}
    // Whether the box takes a key or leaves it to the window; and what it does after it.
    virtual bool takesKey(const KeyCommand& command) const = 0;
    virtual void keyTaken(const KeyCommand& /*command*/) {}
    virtual void keyLeft(const KeyCommand& /*command*/) {}
    // What an input method composes: gone before an edit, and shown after it.
    virtual void preeditGone() {}
    virtual void preeditShown(const Preedit& preedit, bool hidesCaret) = 0;
    // Where a point of the box falls in the text, and the word a double click there takes.
    virtual TextPos placeAt(QPoint point) const = 0;
    virtual std::pair<TextPos, TextPos> wordAround(TextPos place) const = 0;
    // A third click selects all, as in a line edit.
    virtual bool selectsAllOnTripleClick() const { return false; }
    // A drag with the button held, and its end, for a box that scrolls after it.
    virtual void dragged(QPoint /*point*/) {}
    virtual void dragEnded() {}
    // While text is dragged over the box, the caret shows where it would go.
    virtual void showDropCaret(bool /*shown*/) {}
    // The focus came or went; the selection shows only with it.
    virtual void focusGained(Qt::FocusReason /*reason*/) {}
    virtual void focusLost(Qt::FocusReason /*reason*/) {}
    // What the box takes at most, for the input method; below zero, any length.
    virtual int maxLength() const { return -1; }

protected:
    TextModel model_;

private:
    // Only while a screen reader listens is the text of a change handed over.
    bool wantsChangedText() const override;
};

}  // namespace lurrin
