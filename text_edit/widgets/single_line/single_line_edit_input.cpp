/*
 * Answers keys, composed text, the mouse, focus changes and the blink timer for the one-line box.
 * takesKey() sorts out the commands the box wants, while keyTaken() and keyLeft() do what follows
 * for each outcome. Focus, drops, composition and the timer meet in cursorVisible_, blinkOn_ and
 * preeditHidesCaret_, which painting combines to decide whether the caret is drawn. edited_
 * carries over from key handling to the loss of focus, where it decides whether editingFinished()
 * is due.
 */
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
    // The composition is committed before this signal, so a slot that reads the text gets the
    // composed part too.
    emit returnPressed();
    emit editingFinished();
    // With the flag down, losing the focus later does not report the same edits a second time.
    edited_ = false;
}

// Where the platform has a selection clipboard, as X11 does, a command that may have changed the
// selection copies it there. Typing is left out.
void SingleLineEdit::keyTaken(const KeyCommand& command) {
    if (command.kind != KeyCommand::Kind::Type &&
        QGuiApplication::clipboard()->supportsSelection()) {
        copySelection(model_, QClipboard::Selection);
    }
}

bool SingleLineEdit::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyRelease:
            restartBlinking();
            break;
        case QEvent::Show:
            // A box can already hold the focus when it is shown, and then no focus change comes to
            // start the caret.
            if (hasFocus()) showCaretWithTheFocus();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

void SingleLineEdit::preeditShown(const Preedit& preedit, bool hidesCaret) {
    // Read before the new preedit overwrites it: when a composition ends, the new one is empty,
    // yet the layouts that included the old one must still be dropped.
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
            // One pixel is added at the bottom, the same extra pixel that cursorRect() has.
            return characterRect(anchorPosition()).adjusted(0, 0, 0, 1);
        default: {
            const QVariant answer = input_.query(query);
            // An invalid answer means the input handler does not cover this query, so QWidget gets
            // it.
            return answer.isValid() ? answer : QWidget::inputMethodQuery(query);
        }
    }
}

// ---- the mouse --------------------------------------------------------------------------------

TextPos SingleLineEdit::placeAt(QPoint point) const {
    // There is one line, so the row is always 0 and the point's y is ignored.
    return {0, columnAtX(point.x())};
}

std::pair<TextPos, TextPos> SingleLineEdit::wordAround(TextPos place) const {
    const WordSpan word = wordAt(line(), place.column);
    return {{0, word.start}, {0, word.end}};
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
        // This comes before the caret is shown, because showCaretWithTheFocus() looks at whether
        // there is a selection.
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
    // Must follow the change to cursorVisible_, since restartBlinking() repaints the caret only
    // when it is visible.
    restartBlinking();
}

void SingleLineEdit::focusLost(Qt::FocusReason reason) {
    cursorVisible_ = false;
    blinkTimer_.stop();
    update();
    const QWidget* popup = QApplication::activePopupWidget();
    // The box's own popup, such as its context menu, takes the focus only for a while, so edited_
    // stays set and the report waits for the real departure.
    if ((reason != Qt::PopupFocusReason || !(popup && popup->parentWidget() == this)) && edited_) {
        // Cleared before the signal, so that a slot which moves the focus again cannot cause a
        // second report.
        edited_ = false;
        emit editingFinished();
    }
}

void SingleLineEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blinkTimer_.timerId()) {
        // The timer runs at half the flash time: with 1000 ms the caret is on for 500 ms and off
        // for 500 ms.
        blinkOn_ = !blinkOn_;
        // Only the caret's few pixels: finding them costs the same at any length.
        if (cursorVisible_) update(cursorRect());
    } else {
        QWidget::timerEvent(event);
    }
}

void SingleLineEdit::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::ApplicationFontChange:
            // The cached character widths and the height of an empty line belong to the old font,
            // so repainting alone would not do.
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

void SingleLineEdit::showDropCaret(bool shown) {
    // When a drag leaves, a focused box keeps its caret and an unfocused one loses it.
    cursorVisible_ = shown || hasFocus();
    update();
}

}  // namespace lurrin
