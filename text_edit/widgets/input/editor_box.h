#pragma once

#include <QString>
#include <QTextCursor>

#include "text_edit/core/text_model.h"

namespace lurrin {

struct KeyCommand;
struct Preedit;

// A box over the editing model: the edits every box offers its window and its menu, and what
// the shared input needs of the box beyond its model, which only the box's layout knows.
class EditorBox {
public:
    virtual ~EditorBox() = default;

    void copy() const;
    void cut();
    void paste();
    void undo() { model().undo(); }
    void redo() { model().redo(); }
    void selectAll() { model().selectAll(); }
    QString selectedText() const;
    bool isUndoAvailable() const { return model().canUndo(); }
    bool isRedoAvailable() const { return model().canRedo(); }

    virtual TextModel& model() = 0;
    virtual const TextModel& model() const = 0;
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
    // The lines that an input method is handed, around the caret.
    virtual int maxLength() const { return -1; }
};

}  // namespace lurrin
