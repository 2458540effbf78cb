/*
 * Turns Qt's key, focus, input-method, drag and timer events into changes of the box's state.
 * Preedit text is stored here and the caret's line is laid out afresh around it. Drags and focus
 * changes start or stop timers, and one handler serves them: it blinks the caret, goes on
 * measuring long text, or scrolls while a drag is held outside. What is reported to the input
 * method is first mapped from the viewport to the widget.
 */
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <algorithm>

#include "text_edit/widgets/input/edit_commands.h"
#include "text_edit/widgets/input/key_commands.h"
#include "text_edit/widgets/multi_line/multi_line_edit.h"
#include "text_edit/widgets/multi_line/multi_line_edit_detail.h"
#include "window_kit/qt_text.h"

// The box's answers to keys, the input method, the mouse and the focus.

namespace lurrin {

using namespace multi_line_edit_detail;

// Tab moves the focus on where it is set to, which is the window's to do.
bool MultiLineEdit::takesKey(const KeyCommand& command) const {
    return command.kind != KeyCommand::Kind::Tab || !tabChangesFocus_;
}

bool MultiLineEdit::focusNextPrevChild(bool next) {
    if (!tabChangesFocus_) return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// Preedit text is laid out in the caret's line alone, so no other line has stale layouts.
void MultiLineEdit::preeditGone() {
    views_[caret().line].dropLayouts();
}

void MultiLineEdit::preeditShown(const Preedit& preedit, bool /*hidesCaret*/) {
    const bool hadPreedit = !shownPreedit_.isEmpty();
    shownPreedit_ = preedit;
    // An emptied preedit counts too, since the old layout still holds its text. With none before
    // or after, the line is left as it is.
    if (!shownPreedit_.isEmpty() || hadPreedit) {
        views_[caret().line].dropLayouts();
        ensureCursorVisible();
        viewport()->update();
    }
    updateMicroFocus();
}

QVariant MultiLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImCursorRectangle:
            return QRect(viewport()->mapTo(this, cursorRect().topLeft()), cursorRect().size());
        case Qt::ImAnchorRectangle: {
            const TextPos anchor = anchorPlace();
            const double x = xOfColumn(anchor) + kMargin - horizontalScrollBar()->value();
            const QRect r =
                QRectF(x, lineTop(anchor.line), 1, lineHeight(anchor.line)).toAlignedRect();
            return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
        }
        default: {
            // An invalid answer leaves the query to the base class.
            const QVariant answer = input_.query(query);
            return answer.isValid() ? answer : QAbstractScrollArea::inputMethodQuery(query);
        }
    }
}

// A drag past the edge scrolls on while the button is held.
void MultiLineEdit::dragged(QPoint point) {
    dragPoint_ = point;
    if (viewport()->rect().contains(dragPoint_)) {
        dragScrollTimer_.stop();
    } else if (!dragScrollTimer_.isActive()) {
        // A running timer is not started again: that would reset its 100 ms, and steady mouse
        // moves could hold the scrolling off.
        dragScrollTimer_.start(100, this);
    }
}

void MultiLineEdit::dragEnded() {
    dragScrollTimer_.stop();
}

// A double click takes the run of letters and digits there, or the one character.
std::pair<TextPos, TextPos> MultiLineEdit::wordAround(TextPos place) const {
    const std::u16string& line = lines().line(place.line);
    std::size_t start = place.column;
    std::size_t end = place.column;
    while (start > 0 && isWordUnit(line[start - 1])) --start;
    while (end < line.size() && isWordUnit(line[end])) ++end;
    // In "a, b" column 2 has no word unit on either side, so the range becomes 2 to 3. At the
    // line's end it stays empty.
    if (start == end && end < line.size()) ++end;
    return {{place.line, start}, {place.line, end}};
}

void MultiLineEdit::focusGained(Qt::FocusReason /*reason*/) {
    restartBlinking();
    viewport()->update();
}

void MultiLineEdit::focusLost(Qt::FocusReason /*reason*/) {
    blinkTimer_.stop();
    cursorOn_ = false;
    viewport()->update();
}

void MultiLineEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blinkTimer_.timerId()) {
        cursorOn_ = !cursorOn_;
        viewport()->update(cursorRect().adjusted(-1, 0, 1, 0));
    } else if (event->timerId() == pendingTimer_.timerId()) {
        // This timer keeps firing until measurePending finds nothing left and stops it.
        measurePending();
    } else if (event->timerId() == dragScrollTimer_.timerId()) {
        const QRect visible = viewport()->rect();
        QScrollBar* hbar = horizontalScrollBar();
        QScrollBar* vbar = verticalScrollBar();
        if (dragPoint_.x() < visible.left()) hbar->setValue(hbar->value() - hbar->singleStep());
        if (dragPoint_.x() > visible.right()) hbar->setValue(hbar->value() + hbar->singleStep());
        // The vertical bar counts lines, so 1 is a whole line; the horizontal one counts pixels.
        if (dragPoint_.y() < visible.top()) vbar->setValue(vbar->value() - 1);
        if (dragPoint_.y() > visible.bottom()) vbar->setValue(vbar->value() + 1);
        // Read after the bars have moved, so that a still mouse reaches further text at each tick.
        model_.moveTo(placeAt(dragPoint_), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

}  // namespace lurrin
