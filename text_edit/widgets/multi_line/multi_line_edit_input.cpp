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

void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
    const std::optional<KeyCommand> command = handledKey(*event);
    if (!command) {
        event->ignore();
        return;
    }
    runKeyCommand(*this, *command, event->text());
    event->accept();
}

std::optional<KeyCommand> MultiLineEdit::handledKey(const QKeyEvent& event) const {
    std::optional<KeyCommand> command = keyCommand(event);
    // Tab then moves the focus on, which is the window's to do.
    if (command && command->kind == KeyCommand::Kind::Tab && tabChangesFocus_) return std::nullopt;
    return command;
}

bool MultiLineEdit::event(QEvent* event) {
    // The keys the box handles stay in the box, ahead of the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        const std::optional<KeyCommand> command = handledKey(key);
        if (command && overridesShortcuts(*command, key)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool MultiLineEdit::focusNextPrevChild(bool next) {
    if (!tabChangesFocus_) return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void MultiLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const bool hadPreedit = !model_.preedit().empty();
    model_.setPreedit({}, 0);
    shownPreedit_ = {};
    if (hadPreedit) views_[caret().line].dropLayouts();

    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        std::size_t from = model_.lines().offsetOf(model_.selectionStart());
        std::size_t to = model_.lines().offsetOf(model_.selectionEnd());
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            const long long start =
                static_cast<long long>(model_.caretOffset()) + event->replacementStart();
            from = static_cast<std::size_t>(std::max(0LL, start));
            to = static_cast<std::size_t>(std::max(0LL, start + event->replacementLength()));
        }
        model_.replaceOffsets(from, to, toU16(event->commitString()), EditKind::Separate);
    }
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Selection) {
            const int base = static_cast<int>(lines().offsetOf({caret().line, 0}));
            setSelection(base + a.start, base + a.start + a.length);
        }
    }
    shownPreedit_.text = event->preeditString();
    shownPreedit_.attributes = event->attributes();
    // The caret stays after what is being composed.
    shownPreedit_.caret = static_cast<int>(shownPreedit_.text.size());
    model_.setPreedit(toU16(shownPreedit_.text), static_cast<std::size_t>(shownPreedit_.caret));
    if (!shownPreedit_.isEmpty() || hadPreedit) {
        views_[caret().line].dropLayouts();
        ensureCursorVisible();
        viewport()->update();
    }
    updateMicroFocus();
    event->accept();
}

QVariant MultiLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    const TextPos cursor = caret();
    const TextPos anchor = anchorPlace();
    const std::u16string& line = lines().line(cursor.line);
    // A long line is handed over only around the caret.
    const std::size_t from = cursor.column - std::min(cursor.column, std::size_t{1024});
    const std::size_t to = std::min(line.size(), cursor.column + 1024);
    switch (query) {
        case Qt::ImEnabled:
            return isEnabled();
        case Qt::ImReadOnly:
            return false;
        case Qt::ImCursorRectangle:
            return QRect(viewport()->mapTo(this, cursorRect().topLeft()), cursorRect().size());
        case Qt::ImAnchorRectangle: {
            const double x = xOfColumn(anchor) + kMargin - horizontalScrollBar()->value();
            const QRect r =
                QRectF(x, lineTop(anchor.line), 1, lineHeight(anchor.line)).toAlignedRect();
            return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
        }
        case Qt::ImFont:
            return font();
        case Qt::ImCursorPosition:
            return static_cast<int>(cursor.column - from);
        case Qt::ImAnchorPosition:
            if (anchor.line != cursor.line) return static_cast<int>(cursor.column - from);
            return static_cast<int>(std::clamp(anchor.column, from, to) - from);
        case Qt::ImSurroundingText:
            return sliceOf(line, from, to);
        case Qt::ImCurrentSelection:
            return selectedText();
        case Qt::ImAbsolutePosition:
            return position();
        case Qt::ImTextBeforeCursor:
            return sliceOf(line, from, cursor.column);
        case Qt::ImTextAfterCursor:
            return sliceOf(line, cursor.column, to);
        case Qt::ImMaximumTextLength:
            return QVariant();
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void MultiLineEdit::mousePressEvent(QMouseEvent* event) {
    const TextPos hit = placeAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        model_.moveTo(hit, event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        model_.moveTo(hit, false);
        insertPlainText(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
    event->accept();
}

void MultiLineEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    dragPoint_ = event->position().toPoint();
    model_.moveTo(placeAt(dragPoint_), true);
    if (viewport()->rect().contains(dragPoint_)) {
        dragScrollTimer_.stop();
    } else if (!dragScrollTimer_.isActive()) {
        dragScrollTimer_.start(100, this);
    }
}

void MultiLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    dragScrollTimer_.stop();
    if (event->button() == Qt::LeftButton && QGuiApplication::clipboard()->supportsSelection()) {
        selectionToClipboard(QClipboard::Selection);
    }
}

void MultiLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const TextPos hit = placeAt(event->position().toPoint());
    const std::u16string& line = lines().line(hit.line);
    std::size_t start = hit.column;
    std::size_t end = hit.column;
    while (start > 0 && isWordUnit(line[start - 1])) --start;
    while (end < line.size() && isWordUnit(line[end])) ++end;
    if (start == end && end < line.size()) ++end;
    model_.select({hit.line, start}, {hit.line, end});
    if (QGuiApplication::clipboard()->supportsSelection()) {
        selectionToClipboard(QClipboard::Selection);
    }
}

void MultiLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createEditMenu(this, *this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void MultiLineEdit::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    selectionShown_ = true;
    restartBlinking();
    viewport()->update();
}

void MultiLineEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // The selection stays, hidden, as in a Windows edit box; its own context menu keeps it in
    // sight.
    selectionShown_ = event->reason() == Qt::PopupFocusReason;
    blinkTimer_.stop();
    cursorOn_ = false;
    viewport()->update();
}

void MultiLineEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blinkTimer_.timerId()) {
        cursorOn_ = !cursorOn_;
        viewport()->update(cursorRect().adjusted(-1, 0, 1, 0));
    } else if (event->timerId() == dragScrollTimer_.timerId()) {
        const QRect visible = viewport()->rect();
        QScrollBar* hbar = horizontalScrollBar();
        QScrollBar* vbar = verticalScrollBar();
        if (dragPoint_.x() < visible.left()) hbar->setValue(hbar->value() - hbar->singleStep());
        if (dragPoint_.x() > visible.right()) hbar->setValue(hbar->value() + hbar->singleStep());
        if (dragPoint_.y() < visible.top()) vbar->setValue(vbar->value() - 1);
        if (dragPoint_.y() > visible.bottom()) vbar->setValue(vbar->value() + 1);
        model_.moveTo(placeAt(dragPoint_), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

}  // namespace lurrin
