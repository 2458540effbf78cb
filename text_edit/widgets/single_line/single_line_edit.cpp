/*
 * Passes the widget's int-based calls on to model_, which holds the text, caret and selection, and
 * reacts to what the model reports back. Most setters therefore neither repaint nor emit anything
 * themselves: onTextChange() and onSelectionChange() do that for calls from code and for typing
 * alike. onTextChange() also brings view_ into line with the new text, which has to happen before
 * anything asks for geometry.
 */
#include "text_edit/widgets/single_line/single_line_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStyle>
#include <algorithm>
#include <limits>
#include <utility>

#include "text_edit/widgets/after_repaint.h"
#include "text_edit/widgets/input/edit_commands.h"
#include "window_kit/qt_text.h"

// The box's interface over its model, and what it does when the model changes; how it is
// drawn and scrolled is in single_line_edit_view.cpp, how it answers keys, the mouse and the
// focus in single_line_edit_input.cpp.

namespace lurrin {

SingleLineEdit::SingleLineEdit(QWidget* parent) : QWidget(parent), EditorBox(LineMode::Single) {
    model_.setSteps(&steps_);
    // QLineEdit's own default limit.
    model_.setMaxLength(32767);
    // As a QLineEdit sets itself up.
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    setAttribute(Qt::WA_KeyCompression);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_MacShowFocusRect);
    resetLayout();
}

SingleLineEdit::~SingleLineEdit() = default;

// ---- the interface ------------------------------------------------------------------------------

QString SingleLineEdit::text() const {
    return toQString(line());
}

void SingleLineEdit::setText(const QString& text) {
    model_.setText(toU16(text));
}

void SingleLineEdit::clear() {
    // The old contents are taken out of the model and handed on, so that a huge text need not be
    // destroyed within this call.
    freeAfterRepaint(model_.clearAndTake());
}

int SingleLineEdit::maxLength() const {
    // The model's limit is a size_t and may exceed an int: 3000000000 is reported as 2147483647.
    return static_cast<int>(
        std::min<std::size_t>(model_.maxLength(), std::numeric_limits<int>::max()));
}

void SingleLineEdit::setMaxLength(int length) {
    model_.setMaxLength(unitsFrom(length));
}

void SingleLineEdit::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    // A repaint is enough, as alignment does not affect how the line is shaped.
    update();
}

int SingleLineEdit::selectionStart() const {
    return hasSelectedText() ? static_cast<int>(model_.selectionStart().column) : -1;
}

int SingleLineEdit::selectionLength() const {
    return static_cast<int>(model_.selectionEnd().column - model_.selectionStart().column);
}

void SingleLineEdit::setCursorPosition(int position) {
    setCaret(unitsFrom(position), false);
}

void SingleLineEdit::setSelection(int start, int length) {
    // A negative length selects backwards: start 10 and length -3 put the anchor at 10 and the
    // caret at 7.
    selectOffsets(start, start + length);
}

void SingleLineEdit::selectOffsets(int anchor, int position) {
    model_.selectOffsets(unitsFrom(anchor), unitsFrom(position));
}

void SingleLineEdit::deselect() {
    model_.deselect();
}

void SingleLineEdit::insert(const QString& text) {
    model_.insert(toU16(text), EditKind::Separate);
}

void SingleLineEdit::del() {
    model_.deleteForward();
}

void SingleLineEdit::backspace() {
    model_.deleteBackward();
}

// ---- what the model tells
// ------------------------------------------------------------------------

void SingleLineEdit::onTextChange(const TextChange& change) {
    // Cleared before shaping() is used below, so that a finished composition is not laid out again
    // next to the text.
    if (model_.preedit().empty()) shownPreedit_ = {};
    if (change.reset) {
        // The new line is built before the old one is swapped out. Only an old line with metrics
        // is worth freeing later; a short one goes at the end of this block.
        ShapedLine old = std::exchange(view_, ShapedLine(line(), shaping()));
        if (old.metrics()) freeAfterRepaint(std::move(old));
    } else {
        view_.update(line(), shaping(), change.lines.column, change.lines.removedUnits,
                     change.lines.insertedUnits);
        edited_ = true;
    }
    restartBlinking();
    update();
    updateMicroFocus();
    announcer_.textChanged(change);
    // Emitted once view_ matches the text, so a slot may ask for positions.
    emit textChanged();
    if (!change.reset) emit textEdited();
}

void SingleLineEdit::onSelectionChange(TextSelection before) {
    restartBlinking();
    update();
    const bool hadSelection = before.anchor != before.position;
    // Moving a bare caret from 3 to 4 emits only cursorPositionChanged(); extending a selection
    // from 2..5 to 2..6 emits both signals.
    if (before.position != caret()) {
        emit cursorPositionChanged(static_cast<int>(before.position), cursorPosition());
    }
    // The earlier state counts too, or dropping a selection would go unreported.
    if (hadSelection || hasSelectedText()) {
        emit selectionChanged();
        updateCursorVisibility();
    }
    announcer_.selectionChanged(before);
    updateMicroFocus();
}

}  // namespace lurrin
