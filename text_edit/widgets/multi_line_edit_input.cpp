/*
 * Turns Qt's events into caret moves and edits on the box. A key passes through handledKey, which
 * both the shortcut check and the key press use, and runKeyCommand then carries it out. Typing,
 * deletions and committed input-method text end in replace, with an EditKind that tells the
 * history what sort of edit it was. Mouse points become text places through placeAt, and a drag
 * moves the caret while the anchor stays. Blinking and scrolling during a drag run on two timers
 * that meet in timerEvent.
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

#include "text_edit/widgets/key_commands.h"
#include "text_edit/widgets/multi_line_edit.h"
#include "text_edit/widgets/multi_line_edit_detail.h"
#include "window_kit/qt_text.h"

// The box's answers to keys, the input method, the mouse and the focus.

namespace lurrin {

using namespace multi_line_edit_detail;

void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
    const std::optional<KeyCommand> command = handledKey(*event);
    if (!command) {
        // An ignored key goes on to the parent widget, so keys the box has no use for still work
        // in the window around it.
        event->ignore();
        return;
    }
    runKeyCommand(*command, event->text());
    event->accept();
}

std::optional<KeyCommand> MultiLineEdit::handledKey(const QKeyEvent& event) const {
    std::optional<KeyCommand> command = keyCommand(event);
    // Tab then moves the focus on, which is the window's to do.
    if (command && command->kind == KeyCommand::Kind::Tab && tabChangesFocus_) return std::nullopt;
    return command;
}

void MultiLineEdit::runKeyCommand(const KeyCommand& command, const QString& keyText) {
    using Kind = KeyCommand::Kind;
    switch (command.kind) {
        case Kind::Undo:
            return undo();
        case Kind::Redo:
            return redo();
        case Kind::SelectAll:
            return selectAll();
        case Kind::Copy:
            return copy();
        case Kind::Cut:
            return cut();
        case Kind::Paste:
            return paste();
        case Kind::Move:
            return moveCursor(command.operation, command.mode);
        // A page is as many single moves as there are visible lines, each made with the command's
        // mode, so with KeepAnchor the selection grows along the whole way.
        case Kind::MovePage:
            for (int i = 0; i < visibleLineCount(); ++i)
                moveCursor(command.operation, command.mode);
            return;
        case Kind::NewLine:
            return insert(u"\n", EditKind::Separate);
        case Kind::DeleteBackward:
            if (hasSelection()) return insert(u"", EditKind::DeleteBackward);
            // previousCodePoint sees the text of one line only, so at its start the place to
            // delete from comes from previousGrapheme, which works on line and column together.
            if (cursor_.column == 0) {
                return replace(previousGrapheme(cursor_), cursor_, u"", EditKind::DeleteBackward);
            }
            // One code point at a time, as a QPlainTextEdit does, so a letter keeps its marks.
            return replace(
                {cursor_.line, previousCodePoint(store_.line(cursor_.line), cursor_.column)},
                cursor_, u"", EditKind::DeleteBackward);
        // Deletes a whole grapheme, where Backspace takes one code point: with an e followed by
        // U+0301, Delete in front removes both, while Backspace behind removes just the mark. The
        // first place given here lies after the caret; replace is handed its two ends in either
        // order, as insert also does with anchor and caret.
        case Kind::DeleteForward:
            return replace(hasSelection() ? anchor_ : nextGrapheme(cursor_), cursor_, u"",
                           EditKind::DeleteForward);
        case Kind::DeleteWordBackward:
            return replace(hasSelection() ? anchor_ : previousWord(cursor_), cursor_, u"",
                           EditKind::DeleteBackward);
        case Kind::DeleteWordForward:
            return replace(hasSelection() ? anchor_ : nextWord(cursor_), cursor_, u"",
                           EditKind::DeleteForward);
        // Recorded as Typing like ordinary letters, whereas a new line is recorded as Separate.
        case Kind::Tab:
            return insert(u"\t", EditKind::Typing);
        case Kind::Type:
            return insert(toU16(keyText), EditKind::Typing);
    }
}

bool MultiLineEdit::event(QEvent* event) {
    // The keys the box handles stay in the box, ahead of the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        const std::optional<KeyCommand> command = handledKey(key);
        if (command && overridesShortcuts(*command, key)) {
            // Accepting the override makes Qt deliver the key as an ordinary key press instead of
            // firing a shortcut, and keyPressEvent then runs it.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool MultiLineEdit::focusNextPrevChild(bool next) {
    // Qt tries to move the focus before it delivers a Tab press. Returning false here is what lets
    // the Tab reach keyPressEvent and become text.
    if (!tabChangesFocus_) return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// The order matters: the old composition is taken away, committed text goes in, selection
// attributes are applied, and only then is the new composition set at the caret where it ends up.
void MultiLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const bool hadPreedit = !preedit_.isEmpty();
    preedit_ = {};
    // Done before the edit, because the caret may leave this line; the later drop affects
    // whichever line the caret is on by then.
    if (hadPreedit) views_[cursor_.line].dropLayouts();

    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        TextPos from = std::min(cursor_, anchor_);
        TextPos to = std::max(cursor_, anchor_);
        // A commit normally replaces the selection, but a replacement range counts from the caret
        // instead: caret at 10, start -3 and length 3 replace 7 to 10. The sum is signed so that a
        // range reaching before the text can be cut off at 0.
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            const long long start =
                static_cast<long long>(store_.offsetOf(cursor_)) + event->replacementStart();
            from = store_.placeAt(static_cast<std::size_t>(std::max(0LL, start)));
            to = store_.placeAt(
                static_cast<std::size_t>(std::max(0LL, start + event->replacementLength())));
        }
        replace(from, to, toU16(event->commitString()), EditKind::Separate);
    }
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Selection) {
            const int base = static_cast<int>(store_.offsetOf({cursor_.line, 0}));
            setSelection(base + a.start, base + a.start + a.length);
        }
    }
    preedit_.text = event->preeditString();
    preedit_.attributes = event->attributes();
    // The caret stays after what is being composed.
    preedit_.caret = static_cast<int>(preedit_.text.size());
    // An ended composition needs the new layout and repaint as much as a running one, or its text
    // would stay on screen.
    if (!preedit_.isEmpty() || hadPreedit) {
        views_[cursor_.line].dropLayouts();
        ensureCursorVisible();
        viewport()->update();
    }
    // Tells the input method that the caret and the text around it may have changed, so that it
    // asks inputMethodQuery again.
    updateMicroFocus();
    event->accept();
}

// Text and positions given for the caret's line count from the same start, at most 1024 units
// before the caret. With the caret at column 5000 that start is 3976, so the caret is reported at
// 1024; ImAbsolutePosition counts from the start of the whole text instead.
QVariant MultiLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    const std::u16string& line = store_.line(cursor_.line);
    // A long line is handed over only around the caret.
    const std::size_t from = cursor_.column - std::min(cursor_.column, std::size_t{1024});
    const std::size_t to = std::min(line.size(), cursor_.column + 1024);
    switch (query) {
        case Qt::ImEnabled:
            return isEnabled();
        case Qt::ImReadOnly:
            return false;
        case Qt::ImCursorRectangle:
            return QRect(viewport()->mapTo(this, cursorRect().topLeft()), cursorRect().size());
        case Qt::ImAnchorRectangle: {
            // xOfColumn measures from the start of the text, so the margin is added and the
            // scrolled distance taken off to get a viewport x.
            const double x = xOfColumn(anchor_) + kMargin - horizontalScrollBar()->value();
            const QRect r =
                QRectF(x, lineTop(anchor_.line), 1, lineHeight(anchor_.line)).toAlignedRect();
            return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
        }
        case Qt::ImFont:
            return font();
        case Qt::ImCursorPosition:
            return static_cast<int>(cursor_.column - from);
        case Qt::ImAnchorPosition:
            // An anchor on another line has no position in this text, so the caret's is given,
            // which reads as no selection. One on the same line but outside the slice is moved to
            // its nearest edge.
            if (anchor_.line != cursor_.line) return static_cast<int>(cursor_.column - from);
            return static_cast<int>(std::clamp(anchor_.column, from, to) - from);
        case Qt::ImSurroundingText:
            return sliceOf(line, from, to);
        case Qt::ImCurrentSelection:
            return selectedText();
        case Qt::ImAbsolutePosition:
            return position();
        case Qt::ImTextBeforeCursor:
            return sliceOf(line, from, cursor_.column);
        case Qt::ImTextAfterCursor:
            return sliceOf(line, cursor_.column, to);
        case Qt::ImMaximumTextLength:
            // An empty variant means that the length has no limit.
            return QVariant();
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void MultiLineEdit::mousePressEvent(QMouseEvent* event) {
    const TextPos hit = placeAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        setCaret(hit, event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        // Moving the caret first, without keeping the anchor, drops any selection, so the text
        // goes in at the click and doesn't replace what was selected.
        setCaret(hit, false);
        insertPlainText(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
    event->accept();
}

void MultiLineEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    // Kept for the timer, since a mouse held still outside the box sends no more moves while the
    // scrolling has to go on.
    dragPoint_ = event->position().toPoint();
    setCaret(placeAt(dragPoint_), true);
    if (viewport()->rect().contains(dragPoint_)) {
        dragScrollTimer_.stop();
    } else if (!dragScrollTimer_.isActive()) {
        // Started only when idle: a restart on each move would put off the next tick, and a mouse
        // kept moving could hold the scrolling back.
        dragScrollTimer_.start(100, this);
    }
}

void MultiLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    dragScrollTimer_.stop();
    // The selection is offered for middle-click pasting once the button is let go, not at each
    // step of the drag.
    if (event->button() == Qt::LeftButton && QGuiApplication::clipboard()->supportsSelection()) {
        selectionToClipboard(QClipboard::Selection);
    }
}

void MultiLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const TextPos hit = placeAt(event->position().toPoint());
    const std::u16string& line = store_.line(hit.line);
    std::size_t start = hit.column;
    std::size_t end = hit.column;
    while (start > 0 && isWordUnit(line[start - 1])) --start;
    while (end < line.size() && isWordUnit(line[end])) ++end;
    // With no word on either side, the one unit after the click is selected; at the end of a line
    // nothing is. This can't split a surrogate pair, as isWordUnit counts both halves as word
    // units. In "foo bar" a click at column 3 still selects "foo", found by looking backwards.
    if (start == end && end < line.size()) ++end;
    select({hit.line, start}, {hit.line, end});
    if (QGuiApplication::clipboard()->supportsSelection()) {
        selectionToClipboard(QClipboard::Selection);
    }
}

void MultiLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* undoAction = menu.addAction(tr("&Undo"), this, &MultiLineEdit::undo);
    undoAction->setEnabled(isUndoAvailable());
    QAction* redoAction = menu.addAction(tr("&Redo"), this, &MultiLineEdit::redo);
    redoAction->setEnabled(isRedoAvailable());
    menu.addSeparator();
    QAction* cutAction = menu.addAction(tr("Cu&t"), this, &MultiLineEdit::cut);
    cutAction->setEnabled(hasSelection());
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &MultiLineEdit::copy);
    copyAction->setEnabled(hasSelection());
    QAction* pasteAction = menu.addAction(tr("&Paste"), this, &MultiLineEdit::paste);
    // The clipboard may return null here, and Paste is then disabled like any entry with nothing
    // to act on.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    pasteAction->setEnabled(mime && mime->hasText());
    QAction* deleteAction = menu.addAction(tr("Delete"), this, &MultiLineEdit::deleteSelection);
    deleteAction->setEnabled(hasSelection());
    menu.addSeparator();
    QAction* allAction = menu.addAction(tr("Select All"), this, &MultiLineEdit::selectAll);
    allAction->setEnabled(store_.length() > 0);
    menu.exec(event->globalPos());
}

void MultiLineEdit::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlinking();
    viewport()->update();
}

void MultiLineEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blinkTimer_.stop();
    // Without the timer nothing would turn the caret off again, so it is switched off by hand
    // before the repaint.
    cursorOn_ = false;
    viewport()->update();
}

void MultiLineEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blinkTimer_.timerId()) {
        cursorOn_ = !cursorOn_;
        // A blink repaints just the caret, with one pixel more on either side.
        viewport()->update(cursorRect().adjusted(-1, 0, 1, 0));
    } else if (event->timerId() == dragScrollTimer_.timerId()) {
        const QRect visible = viewport()->rect();
        QScrollBar* hbar = horizontalScrollBar();
        QScrollBar* vbar = verticalScrollBar();
        // Across and down are tested separately, so a drag past a corner scrolls both ways. The
        // bars keep their values in range, so ticks at the end of the text scroll no further.
        if (dragPoint_.x() < visible.left()) hbar->setValue(hbar->value() - hbar->singleStep());
        if (dragPoint_.x() > visible.right()) hbar->setValue(hbar->value() + hbar->singleStep());
        if (dragPoint_.y() < visible.top()) vbar->setValue(vbar->value() - 1);
        if (dragPoint_.y() > visible.bottom()) vbar->setValue(vbar->value() + 1);
        // The text has moved under a mouse that has not, so the same point is looked up again to
        // stretch the selection over what came into view.
        setCaret(placeAt(dragPoint_), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

}  // namespace lurrin
