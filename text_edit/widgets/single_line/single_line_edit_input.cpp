#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <algorithm>

#include "text_edit/core/line_store.h"
#include "text_edit/widgets/input/edit_commands.h"
#include "text_edit/widgets/input/key_commands.h"
#include "text_edit/widgets/single_line/single_line_edit.h"
#include "text_edit/widgets/text_steps.h"
#include "window_kit/qt_text.h"

// The box's answers to keys, the input method, the mouse, drops and the focus, as a QLineEdit's.

namespace lurrin {

namespace {

bool isVertical(QTextCursor::MoveOperation operation) {
    return operation == QTextCursor::Up || operation == QTextCursor::Down;
}

}  // namespace

// What a single line does not take: the window's, or the parent's, to have.
bool SingleLineEdit::takesKey(const KeyCommand& command) const {
    using Kind = KeyCommand::Kind;
    switch (command.kind) {
        case Kind::MovePage:
        case Kind::NewLine:
        case Kind::Tab:
            return false;
        case Kind::Move:
            return !isVertical(command.operation);
        default:
            return true;
    }
}

void SingleLineEdit::keyLeft(const KeyCommand& command) {
    if (command.kind != KeyCommand::Kind::NewLine) return;
    // Enter finishes the editing and goes on to the window, as in a QLineEdit.
    QGuiApplication::inputMethod()->commit();
    emit returnPressed();
    emit editingFinished();
    edited_ = false;
}

void SingleLineEdit::keyTaken(const KeyCommand& command) {
    if (command.kind != KeyCommand::Kind::Type &&
        QGuiApplication::clipboard()->supportsSelection()) {
        selectionToClipboard(QClipboard::Selection);
    }
}

bool SingleLineEdit::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyRelease:
            restartBlinking();
            break;
        case QEvent::Show:
            if (hasFocus()) showCaretWithTheFocus();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

void SingleLineEdit::preeditShown(const Preedit& preedit, bool hidesCaret) {
    const bool hadPreedit = !shownPreedit_.isEmpty();
    shownPreedit_ = preedit;
    preeditHidesCaret_ = hidesCaret;
    if (!shownPreedit_.isEmpty() || hadPreedit) {
        view_.dropLayouts();
        update();
    }
    updateMicroFocus();
}

QVariant SingleLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImCursorRectangle:
            return cursorRect();
        case Qt::ImAnchorRectangle:
            return characterRect(anchorPosition()).adjusted(0, 0, 0, 1);
        default: {
            const QVariant answer = input_.query(query);
            return answer.isValid() ? answer : QWidget::inputMethodQuery(query);
        }
    }
}

// ---- the mouse --------------------------------------------------------------------------------

void SingleLineEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return;
    const QPoint at = event->position().toPoint();
    if (tripleClickTimer_.isActive() &&
        (at - tripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    setCaret(columnAtX(at.x()), event->modifiers() & Qt::ShiftModifier);
}

void SingleLineEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    setCaret(columnAtX(event->position().toPoint().x()), true);
}

void SingleLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (!QGuiApplication::clipboard()->supportsSelection()) return;
    if (event->button() == Qt::LeftButton) {
        selectionToClipboard(QClipboard::Selection);
    } else if (event->button() == Qt::MiddleButton) {
        // The press put the caret where the button is; what was selected elsewhere goes there.
        deselect();
        const QString selected = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (!selected.isEmpty()) model_.insert(toU16(selected), EditKind::Separate);
    }
}

void SingleLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const WordSpan word = wordAt(line(), columnAtX(at.x()));
    model_.select({0, word.start}, {0, word.end});
    tripleClickTimer_.start(QApplication::doubleClickInterval(), this);
    tripleClickPoint_ = at;
}

// ---- the context menu ---------------------------------------------------------------------------

QMenu* SingleLineEdit::createStandardContextMenu() {
    return createEditMenu(this, *this);
}

// ---- the focus, the caret's blinking and drops
// ----------------------------------------------------

void SingleLineEdit::focusGained(Qt::FocusReason reason) {
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason) &&
        !hasSelectedText()) {
        selectAll();
    }
    showCaretWithTheFocus();
    update();
}

// As a QLineEdit: the caret shows with the focus, over a selection too where the style says so.
void SingleLineEdit::showCaretWithTheFocus() {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    if ((!hasSelectedText() && model_.preedit().empty()) ||
        style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &panel, this)) {
        cursorVisible_ = true;
    }
    restartBlinking();
}

void SingleLineEdit::focusLost(Qt::FocusReason reason) {
    cursorVisible_ = false;
    blinkTimer_.stop();
    update();
    const QWidget* popup = QApplication::activePopupWidget();
    if ((reason != Qt::PopupFocusReason || !(popup && popup->parentWidget() == this)) && edited_) {
        edited_ = false;
        emit editingFinished();
    }
}

void SingleLineEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blinkTimer_.timerId()) {
        blinkOn_ = !blinkOn_;
        // Only the caret's few pixels: finding them costs the same at any length.
        if (cursorVisible_) update(cursorRect());
    } else if (event->timerId() == tripleClickTimer_.timerId()) {
        tripleClickTimer_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void SingleLineEdit::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::ApplicationFontChange:
            resetLayout();
            update();
            break;
        case QEvent::ActivationChange:
            if (!palette().isEqual(QPalette::Active, QPalette::Inactive)) update();
            break;
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
        case QEvent::StyleChange:
            update();
            break;
        default:
            break;
    }
    QWidget::changeEvent(event);
}

void SingleLineEdit::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void SingleLineEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasFormat(QStringLiteral("text/plain"))) return;
    event->acceptProposedAction();
    setCaret(columnAtX(event->position().toPoint().x()), false);
    cursorVisible_ = true;
    update();
}

void SingleLineEdit::dragLeaveEvent(QDragLeaveEvent* /*event*/) {
    cursorVisible_ = hasFocus();
    update();
}

void SingleLineEdit::dropEvent(QDropEvent* event) {
    const QString dropped = event->mimeData()->text();
    if (dropped.isNull()) {
        event->ignore();
        return;
    }
    setCaret(columnAtX(event->position().toPoint().x()), false);
    cursorVisible_ = hasFocus();
    event->acceptProposedAction();
    model_.insert(toU16(dropped), EditKind::Separate);
}

}  // namespace lurrin
