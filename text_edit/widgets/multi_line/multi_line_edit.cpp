/*
 * Passes the box's public calls on to the model and, when the model reports a change, brings the
 * shaped lines, the scroll position and the signals into step with it. A call changes model_, and
 * the model answers through onTextChange or onSelectionChange, where the view follows. views_ runs
 * parallel to the model's lines, and applyChange keeps it so while reusing what shaping it can.
 * wantedX_ is shared by the vertical moves and both listeners; below zero it means that no x is
 * being kept.
 */
#include "text_edit/widgets/multi_line/multi_line_edit.h"

#include <QScrollBar>
#include <algorithm>

#include "text_edit/widgets/after_repaint.h"
#include "text_edit/widgets/input/edit_commands.h"
#include "window_kit/qt_text.h"

// The box's interface over its model, and what it does when the model changes; how it is
// drawn is in multi_line_edit_view.cpp, how it answers keys and the mouse in
// multi_line_edit_input.cpp.

namespace lurrin {

MultiLineEdit::MultiLineEdit(QWidget* parent)
    : QAbstractScrollArea(parent), EditorBox(LineMode::Multi) {
    model_.setSteps(&steps_);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhMultiLine);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(1);
    // applyChange indexes views_ without a check, so the views must exist before the first edit.
    resetViews();
}

MultiLineEdit::~MultiLineEdit() = default;

// ---- the interface ------------------------------------------------------------------------------

void MultiLineEdit::setPlainText(const QString& text) {
    model_.setText(toU16(text));
}

void MultiLineEdit::setText(std::u16string text) {
    model_.setText(std::move(text));
}

void MultiLineEdit::setText(CutText text) {
    std::vector<std::u16string> previous;
    model_.setText(std::move(text), &previous);
    freeOnAWorker(std::move(previous));
}

QString MultiLineEdit::toPlainText() const {
    return toQString(model_.text());
}

void MultiLineEdit::clear() {
    freeAfterRepaint(model_.clearAndTake());
}

int MultiLineEdit::position() const {
    return static_cast<int>(model_.caretOffset());
}

int MultiLineEdit::anchor() const {
    return static_cast<int>(model_.anchorOffset());
}

void MultiLineEdit::setSelection(int anchorOffset, int positionOffset) {
    model_.selectOffsets(unitsFrom(anchorOffset), unitsFrom(positionOffset));
}

void MultiLineEdit::insertPlainText(const QString& text) {
    model_.insert(toU16(text), EditKind::Separate);
}

void MultiLineEdit::moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode) {
    moveCaret(*this, operation, mode == QTextCursor::KeepAnchor);
}

// Up and Down keep the x where they started while they are pressed in a row.
void MultiLineEdit::moveVertically(QTextCursor::MoveOperation operation, bool keepAnchor,
                                   bool byPage) {
    const bool up = operation == QTextCursor::Up;
    const int steps = byPage ? visibleLineCount() : 1;
    // Each moveTo below leads to onSelectionChange, which would otherwise forget wantedX_ after
    // every line and let the caret drift left over short lines.
    movingVertically_ = true;
    for (int i = 0; i < steps; ++i) {
        const TextPos place = caret();
        // At the first or last line the loop ends and keeps the lines already gone: a page of 10
        // down from index 2 in a text of 5 lines stops at index 4.
        if (up ? place.line == 0 : place.line + 1 >= lines().lineCount()) break;
        if (wantedX_ < 0) wantedX_ = xOfColumn(place);
        const std::size_t line = up ? place.line - 1 : place.line + 1;
        model_.moveTo({line, columnAtX(line, wantedX_)}, keepAnchor);
    }
    movingVertically_ = false;
}

// ---- what the model tells
// ------------------------------------------------------------------------

void MultiLineEdit::onTextChange(const TextChange& change) {
    if (model_.preedit().empty()) shownPreedit_ = {};
    if (change.reset) {
        resetViews();
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    } else {
        applyChange(change.lines, change.inserted);
    }
    wantedX_ = -1;
    // The views match the text by now. Scrolling, the announcer and the signals come after that,
    // because their receivers may read the box.
    viewChanged();
    ensureCursorVisible();
    announcer_.textChanged(change);
    emit textChanged();
    // The argument is assigned before the signal goes out, so a slot that edits again compares
    // with the new state. The signal is sent only when the state has changed.
    if (model_.canUndo() != couldUndo_) emit undoAvailable(couldUndo_ = model_.canUndo());
    if (model_.canRedo() != couldRedo_) emit redoAvailable(couldRedo_ = model_.canRedo());
}

void MultiLineEdit::onSelectionChange(TextSelection before) {
    if (!movingVertically_) wantedX_ = -1;
    restartBlinking();
    ensureCursorVisible();
    viewport()->update();
    if (before.position != model_.caretOffset()) emit cursorPositionChanged();
    // The earlier selection counts too, so that clearing one is reported; a bare caret that moves
    // sends no selectionChanged.
    if (before.anchor != before.position || hasSelection()) emit selectionChanged();
    announcer_.selectionChanged(before);
    updateMicroFocus();
}

// The store already holds the new text while views_ still holds the old lines. An edit within one
// line, a split and a join reuse the existing shaping; anything else shapes the touched lines
// anew.
void MultiLineEdit::applyChange(const LineChange& change, std::u16string_view inserted) {
    const std::size_t line = change.firstLine;
    const auto at = views_.begin() + static_cast<std::ptrdiff_t>(line);
    const bool lineBreakOnly = inserted == u"\n";
    // The split and join paths work on metrics; a line without them takes the last branch.
    const LineMetrics* metrics = views_[line].metrics();
    const LineStore& store = lines();
    if (change.inPlace()) {
        views_[line].update(store.line(line), shaping(line), change.column, change.removedUnits,
                            change.insertedUnits);
    } else if (change.removedLines == 1 && change.insertedLines == 2 && change.removedUnits == 0 &&
               lineBreakOnly && metrics) {
        // Enter inside a long line: its chunks are shared out, not cut again.
        ShapedLine tail = views_[line].splitOff(change.column, store.line(line),
                                                store.line(line + 1), shaping(line));
        views_.insert(at + 1, std::move(tail));
    } else if (change.removedLines == 2 && change.insertedLines == 1 && inserted.empty() &&
               metrics && views_[line + 1].metrics() && change.column == metrics->length() &&
               views_[line + 1].metrics()->length() ==
                   change.removedUnits - change.column + store.line(line).size() - change.column) {
        // The second view is moved into the first before its emptied place is erased; the other
        // way round its shaping would be lost.
        views_[line].join(std::move(views_[line + 1]), store.line(line), shaping(line));
        views_.erase(at + 1);
    } else {
        views_.erase(at, at + static_cast<std::ptrdiff_t>(change.removedLines));
        std::vector<ShapedLine> made;
        for (std::size_t i = 0; i < change.insertedLines; ++i) {
            made.emplace_back(store.line(line + i), shaping(line + i));
        }
        // The position is worked out again, because the erase above has invalidated at.
        views_.insert(views_.begin() + static_cast<std::ptrdiff_t>(line),
                      std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    }
}

}  // namespace lurrin
