/*
 * Turns what the user does, by key, input method, mouse, menu or drop, into two basic operations:
 * setCaret(), which moves the caret with or without its anchor, and insertAtCaret(), which
 * replaces whatever lies between anchor_ and cursor_. A key passes through event() as a shortcut
 * override, then keyPressEvent(), and runKeyCommand() carries it out; a pointer position becomes a
 * column through columnAtX(). Text still being composed stays out of text_, in preedit_, until it
 * is committed. The focus, timer and drag handlers share cursorVisible_ and blinkOn_, which
 * together with preeditHidesCaret_ decide whether a paint shows the caret.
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
#include "text_edit/widgets/key_commands.h"
#include "text_edit/widgets/single_line_edit.h"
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
bool SingleLineEdit::handlesKey(const KeyCommand& command) const {
    using Kind = KeyCommand::Kind;
    // Asked both by event() for the shortcut override and by keyPressEvent() for the press itself,
    // so that the box never claims a key ahead of the window's shortcuts and then refuses it. The
    // answer depends on the command alone: Undo counts as handled even with an empty history.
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

void SingleLineEdit::keyPressEvent(QKeyEvent* event) {
    const std::optional<KeyCommand> command = keyCommand(*event);
    // Has to come before the handlesKey() test, which refuses NewLine and would let Enter pass
    // without either signal. The commit comes first so that slots of returnPressed() find the
    // composed text already in the box.
    if (command && command->kind == KeyCommand::Kind::NewLine) {
        // Enter finishes the editing and goes on to the window, as in a QLineEdit.
        QGuiApplication::inputMethod()->commit();
        emit returnPressed();
        emit editingFinished();
        // Leaving the box after Enter then emits editingFinished() again only if the text was
        // edited in between.
        edited_ = false;
        event->ignore();
        return;
    }
    if (!command || !handlesKey(*command)) {
        event->ignore();
        return;
    }
    runKeyCommand(*command, event->text());
    event->accept();
    // Any command but typing may have changed the selection, so it is offered to the selection
    // clipboard on platforms that have one. Typing replaces the selection and leaves nothing to
    // offer.
    if (command->kind != KeyCommand::Kind::Type &&
        QGuiApplication::clipboard()->supportsSelection()) {
        selectionToClipboard(QClipboard::Selection);
    }
}

void SingleLineEdit::runKeyCommand(const KeyCommand& command, const QString& keyText) {
    using Kind = KeyCommand::Kind;
    const bool keep = command.mode == QTextCursor::KeepAnchor;
    const bool rightToLeft = textDirection() == Qt::RightToLeft;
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
        case Kind::DeleteBackward:
            return backspace();
        case Kind::DeleteForward:
            return del();
        case Kind::DeleteWordBackward:
            // Without a selection, one is made from the caret to the word's start and then
            // replaced by nothing. With the caret at 7 and the word starting at 4, anchor_ stays 7
            // and cursor_ becomes 4, so replace() gets its two ends in descending order. An
            // existing selection is deleted as it is, without being stretched to a word.
            if (!hasSelectedText()) setCaret(previousWordStart(text_, cursor_), true);
            return insertAtCaret(u"", EditKind::DeleteBackward);
        case Kind::DeleteWordForward:
            if (!hasSelectedText()) setCaret(nextWordStart(text_, cursor_), true);
            return insertAtCaret(u"", EditKind::DeleteForward);
        case Kind::Type:
            return insertAtCaret(toU16(keyText), EditKind::Typing);
        case Kind::Move:
            break;
        case Kind::MovePage:
        case Kind::NewLine:
        case Kind::Tab:
            return;
    }
    switch (command.operation) {
        case QTextCursor::Left:
        case QTextCursor::Right: {
            // Left and Right are directions on the screen, the text's offsets are not. In
            // left-to-right text Right gives true != false, forwards; in right-to-left text Left
            // gives false != true, forwards as well.
            const bool forwards = (command.operation == QTextCursor::Right) != rightToLeft;
            // With the anchor at 2 and the caret at 5, Right puts the caret at 5 and Left at 2,
            // with no further step. The word moves below have no such stop and set out from the
            // caret.
            if (!keep && hasSelectedText()) {
                // An arrow first collapses the selection to the side it points to.
                return setCaret(forwards ? std::max(anchor_, cursor_) : std::min(anchor_, cursor_),
                                false);
            }
            return setCaret(
                forwards ? nextGraphemeIn(text_, cursor_) : previousGraphemeIn(text_, cursor_),
                keep);
        }
        // The Next and Previous operations follow the order of the text, so the direction plays no
        // part in them, unlike Left and Right.
        case QTextCursor::NextCharacter:
            return setCaret(nextGraphemeIn(text_, cursor_), keep);
        case QTextCursor::PreviousCharacter:
            return setCaret(previousGraphemeIn(text_, cursor_), keep);
        case QTextCursor::WordRight:
        case QTextCursor::WordLeft: {
            const bool forwards = (command.operation == QTextCursor::WordRight) != rightToLeft;
            return setCaret(
                forwards ? nextWordStart(text_, cursor_) : previousWordStart(text_, cursor_), keep);
        }
        case QTextCursor::NextWord:
            return setCaret(nextWordStart(text_, cursor_), keep);
        case QTextCursor::PreviousWord:
            return setCaret(previousWordStart(text_, cursor_), keep);
        // Line, block and document are the same thing here, so all three operations lead to offset
        // 0, and their End counterparts to the text's size.
        case QTextCursor::Start:
        case QTextCursor::StartOfLine:
        case QTextCursor::StartOfBlock:
            return setCaret(0, keep);
        case QTextCursor::End:
        case QTextCursor::EndOfLine:
        case QTextCursor::EndOfBlock:
            return setCaret(text_.size(), keep);
        default:
            return;
    }
}

bool SingleLineEdit::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // The keys the box handles stay in the box, ahead of the window's shortcuts.
            const auto& key = *static_cast<QKeyEvent*>(event);
            const std::optional<KeyCommand> command = keyCommand(key);
            if (command && handlesKey(*command) && overridesShortcuts(*command, key)) {
                // Accepting the override makes Qt deliver the key as an ordinary press, which then
                // reaches keyPressEvent(), instead of triggering a shortcut.
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyRelease:
            restartBlinking();
            break;
        // focusOutEvent() keeps the selection when the whole window loses activation, so one can
        // remain here while the focus goes to another widget. The zero timer puts the test off
        // until the activation has settled the focus, and having the box as its context drops the
        // call if the box is destroyed first.
        case QEvent::WindowActivate:
            // A selection left in a box that lost the focus goes once the window comes back.
            QTimer::singleShot(0, this, [this] {
                if (!hasFocus() && hasSelectedText()) deselect();
            });
            break;
        case QEvent::Show:
            if (hasFocus()) showCaretWithTheFocus();
            break;
        case QEvent::ContextMenu:
            // No menu while an input method composes.
            if (!preedit_.isEmpty()) return true;
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

// Handles one step of composing, in a fixed order: the old composition is dropped, the selection
// or the replaced range goes, the committed text enters text_, and only then is the new
// composition set up at the caret that results.
void SingleLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const bool hadPreedit = !preedit_.isEmpty();
    // Must be worked out before preedit_ is reset, as it compares the new composition with the old
    // one. An event that changes only attributes is no input and leaves the selection alone.
    const bool gettingInput = !event->commitString().isEmpty() ||
                              event->preeditString() != preedit_.text ||
                              event->replacementLength() > 0;
    preedit_ = {};
    preeditHidesCaret_ = false;
    if (gettingInput && hasSelectedText()) {
        // A plain commit overwrites the selection in the replace() below. The selection is deleted
        // separately when there is no committed text to overwrite it, or when a replacement range
        // is given, since that range is counted from the caret left after the deletion.
        const bool replacing = event->replacementLength() > 0 || event->replacementStart() != 0;
        if (replacing || event->commitString().isEmpty()) insertAtCaret(u"", EditKind::Separate);
    }
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        std::size_t from = std::min(cursor_, anchor_);
        std::size_t to = std::max(cursor_, anchor_);
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            // The start is relative to the caret and may be negative, hence the signed sum. With
            // the caret at 10, a start of -3 and a length of 3 replace 7 to 10; with the caret at
            // 2, a start of -5 and a length of 4 give -3 to 1, held to 0 to 1.
            const long long start = static_cast<long long>(cursor_) + event->replacementStart();
            from = static_cast<std::size_t>(std::max(0LL, start));
            to = static_cast<std::size_t>(std::max(0LL, start + event->replacementLength()));
        }
        replace(from, to, toU16(event->commitString()), EditKind::Separate);
    }
    preedit_.text = event->preeditString();
    preedit_.attributes = event->attributes();
    // The caret stands at the end of the composition unless a Cursor attribute places it
    // elsewhere.
    preedit_.caret = static_cast<int>(preedit_.text.size());
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Selection) {
            // These offsets count in the box's own text, whereas those of the Cursor attribute
            // count in the composed string.
            selectOffsets(a.start, a.start + a.length);
        } else if (a.type == QInputMethodEvent::Cursor) {
            preedit_.caret = a.start;
            // A Cursor attribute of length 0 asks for no caret at all; paintEvent() reads this
            // flag.
            preeditHidesCaret_ = a.length == 0;
        }
    }
    // The layouts include the composition, so they are stale not only while there is one but also
    // right after it ended, which hadPreedit covers.
    if (!preedit_.isEmpty() || hadPreedit) {
        view_.dropLayouts();
        update();
    }
    updateMicroFocus();
    event->accept();
}

// Hands out at most 1024 units on either side of the caret, and cursor and anchor positions are
// relative to that slice. With the caret at 5000 the slice starts at 3976 and the cursor position
// is 1024; with the caret at 300 it starts at 0, the std::min keeping the unsigned subtraction
// from wrapping. Only ImAbsolutePosition counts from the start of the text.
QVariant SingleLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    // A long text is handed over only around the caret.
    const std::size_t from = cursor_ - std::min(cursor_, std::size_t{1024});
    const std::size_t to = std::min(text_.size(), cursor_ + 1024);
    switch (query) {
        case Qt::ImEnabled:
            return isEnabled();
        case Qt::ImReadOnly:
            return false;
        case Qt::ImCursorRectangle:
            return cursorRect();
        case Qt::ImAnchorRectangle:
            return characterRect(anchorPosition()).adjusted(0, 0, 0, 1);
        case Qt::ImFont:
            return font();
        case Qt::ImCursorPosition:
            return static_cast<int>(cursor_ - from);
        case Qt::ImAnchorPosition:
            // The anchor may lie outside the slice and is then moved to its nearer end: an anchor
            // at 0 with a slice from 3976 gives 0.
            return static_cast<int>(std::clamp(anchor_, from, to) - from);
        case Qt::ImSurroundingText:
            return sliceOf(text_, from, to);
        case Qt::ImCurrentSelection:
            return selectedText();
        case Qt::ImAbsolutePosition:
            return cursorPosition();
        case Qt::ImTextBeforeCursor:
            return sliceOf(text_, from, cursor_);
        case Qt::ImTextAfterCursor:
            return sliceOf(text_, cursor_, to);
        case Qt::ImMaximumTextLength:
            return maxLength_;
        default:
            return QWidget::inputMethodQuery(query);
    }
}

// ---- the mouse --------------------------------------------------------------------------------

void SingleLineEdit::mousePressEvent(QMouseEvent* event) {
    // A right press leaves caret and selection as they are, so that the context menu can act on
    // them.
    if (event->button() == Qt::RightButton) return;
    const QPoint at = event->position().toPoint();
    // The third press of a triple click: mouseDoubleClickEvent() has started the timer and noted
    // the point. It returns before setCaret(), which would collapse the selection again.
    if (tripleClickTimer_.isActive() &&
        (at - tripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    // With Shift the anchor stays and the selection stretches to the click; without it both ends
    // move there.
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
        if (!selected.isEmpty()) insertAtCaret(toU16(selected), EditKind::Separate);
    }
}

void SingleLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const WordSpan word = wordAt(text_, columnAtX(at.x()));
    select(word.start, word.end);
    // The press that follows within this interval, close to the same point, selects everything.
    // timerEvent() ends the wait.
    tripleClickTimer_.start(QApplication::doubleClickInterval(), this);
    tripleClickPoint_ = at;
}

// ---- the context menu ---------------------------------------------------------------------------

namespace {

// An entry of the menu as QLineEdit words it: the shortcut after a tab, and the theme's icon.
QAction* addEntry(QMenu* menu, const QString& text, QKeySequence::StandardKey key, const char* icon,
                  bool enabled) {
    QString shown = text;
    if (key != QKeySequence::UnknownKey &&
        !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus)) {
        // What follows the tab is only shown, in the menu's shortcut column; the key itself still
        // comes through keyPressEvent().
        shown += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    }
    QAction* action = menu->addAction(shown);
    action->setEnabled(enabled);
    const QIcon themed = QIcon::fromTheme(QLatin1String(icon));
    if (!themed.isNull()) action->setIcon(themed);
    return action;
}

}  // namespace

// The menu is a child of the box, by which focusOutEvent() knows it as the box's own. A caller
// that does not delete it leaves it alive as long as the box. Its entries are enabled by the state
// at this moment and do not follow later changes.
QMenu* SingleLineEdit::createStandardContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const bool selected = hasSelectedText();
    connect(addEntry(menu, tr("&Undo"), QKeySequence::Undo, "edit-undo", isUndoAvailable()),
            &QAction::triggered, this, &SingleLineEdit::undo);
    connect(addEntry(menu, tr("&Redo"), QKeySequence::Redo, "edit-redo", isRedoAvailable()),
            &QAction::triggered, this, &SingleLineEdit::redo);
    menu->addSeparator();
    connect(addEntry(menu, tr("Cu&t"), QKeySequence::Cut, "edit-cut", selected),
            &QAction::triggered, this, &SingleLineEdit::cut);
    connect(addEntry(menu, tr("&Copy"), QKeySequence::Copy, "edit-copy", selected),
            &QAction::triggered, this, &SingleLineEdit::copy);
    const bool canPaste = !QGuiApplication::clipboard()->text().isEmpty();
    connect(addEntry(menu, tr("&Paste"), QKeySequence::Paste, "edit-paste", canPaste),
            &QAction::triggered, this, &SingleLineEdit::paste);
    // Replaces the selection with nothing rather than calling del(), which would delete the
    // character after the caret if there were no selection.
    connect(addEntry(menu, tr("Delete"), QKeySequence::UnknownKey, "edit-delete", selected),
            &QAction::triggered, this, [this] { insertAtCaret(u"", EditKind::Separate); });
    menu->addSeparator();
    const bool allSelected = selectionLength() == static_cast<int>(text_.size());
    connect(addEntry(menu, tr("Select All"), QKeySequence::SelectAll, "edit-select-all",
                     !text_.empty() && !allSelected),
            &QAction::triggered, this, &SingleLineEdit::selectAll);
    return menu;
}

void SingleLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // popup() returns at once, so the menu has to delete itself when it closes; otherwise each
    // right click would add another child to the box.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- the focus, the caret's blinking and drops
// ----------------------------------------------------

void SingleLineEdit::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Focus by keyboard selects the whole text unless a selection is there already; after a click
    // the press decides where the caret goes. The selecting precedes showCaretWithTheFocus(),
    // which looks at the selection.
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
    // Only ever turns the caret on; where the condition fails, cursorVisible_ keeps its value.
    if ((!hasSelectedText() && preedit_.isEmpty()) ||
        style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &panel, this)) {
        cursorVisible_ = true;
    }
    restartBlinking();
}

void SingleLineEdit::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // The selection survives a switch to another window or the opening of a popup, such as the
    // box's own menu, whose Cut and Copy need it.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) deselect();
    cursorVisible_ = false;
    blinkTimer_.stop();
    update();
    const QWidget* popup = QApplication::activePopupWidget();
    // While the box's own menu is open the editing is not over: edited_ stays set, and a later
    // loss of the focus reports it.
    if ((reason != Qt::PopupFocusReason || !(popup && popup->parentWidget() == this)) && edited_) {
        // Cleared before the signal, so that a slot which causes another loss of focus does not
        // have it emitted twice.
        edited_ = false;
        emit editingFinished();
    }
    QWidget::focusOutEvent(event);
}

void SingleLineEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blinkTimer_.timerId()) {
        blinkOn_ = !blinkOn_;
        // Only the caret's few pixels: finding them costs the same at any length.
        if (cursorVisible_) update(cursorRect());
    } else if (event->timerId() == tripleClickTimer_.timerId()) {
        // A QBasicTimer repeats until stopped. Once it is inactive, the next press counts as a
        // plain click.
        tripleClickTimer_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void SingleLineEdit::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::ApplicationFontChange:
            // The cached advances, the line's ascent and height and the shaped text all come from
            // the font, so a repaint alone would not do.
            resetLayout();
            update();
            break;
        case QEvent::ActivationChange:
            // A change of activation shows only where the palette's active and inactive colours
            // differ.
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
    // Returning without accepting leaves the drag refused, and the caret stays put.
    if (!event->mimeData()->hasFormat(QStringLiteral("text/plain"))) return;
    event->acceptProposedAction();
    // The caret marks where the drop would go, giving up any selection, and is shown even though
    // the box may not have the focus. dragLeaveEvent() and dropEvent() put its visibility back to
    // what the focus calls for.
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
    // Collapses the selection at the drop point first, so that insertAtCaret() inserts there and
    // replaces nothing.
    setCaret(columnAtX(event->position().toPoint().x()), false);
    cursorVisible_ = hasFocus();
    event->acceptProposedAction();
    insertAtCaret(toU16(dropped), EditKind::Separate);
}

}  // namespace lurrin
