#pragma once

#include <QTextCursor>

#include "text_edit/core/text_model.h"

namespace lurrin {

// What the shared input needs of a box beyond its model: what only the box's layout knows.
class EditorBox {
public:
    virtual ~EditorBox() = default;
    virtual TextModel& model() = 0;
    virtual const TextModel& model() const = 0;
    // Whether the text at the caret runs right to left, which turns Left and Right round.
    virtual bool rightToLeftAtCaret() const = 0;
    // Up and Down, a line or a page: where they land is a matter of the layout. A single line
    // takes neither.
    virtual void moveVertically(QTextCursor::MoveOperation /*operation*/, bool /*keepAnchor*/,
                                bool /*byPage*/) {}
};

}  // namespace lurrin
