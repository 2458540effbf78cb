#include "text_edit/widgets/one_line_edit.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

#include "text_edit/core/single_line_insertion.h"

namespace lurrin {

qsizetype OneLineEdit::room(qsizetype kept) const {
    return std::max<qsizetype>(0, maxLength() - kept);
}

qsizetype OneLineEdit::takenLength(const QString& incoming, qsizetype kept) const {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(incoming.utf16()),
                                    static_cast<std::size_t>(incoming.size()));
    return static_cast<qsizetype>(
        singleLineInsertionLength(units, static_cast<std::size_t>(room(kept))));
}

// QLineEdit makes a paste an undo step of its own, apart from the typing before and after it;
// from outside only a caret move ends a step, so the caret steps away and back. A selection was
// made by moving the caret, which has ended the step already.
void OneLineEdit::endUndoStep() {
    if (hasSelectedText() || text().isEmpty()) return;
    const int caret = cursorPosition();
    setCursorPosition(caret > 0 ? 0 : static_cast<int>(text().size()));
    setCursorPosition(caret);
}

void OneLineEdit::pasteFrom(QClipboard::Mode mode) {
    const QString incoming = QGuiApplication::clipboard()->text(mode);
    if (incoming.isEmpty() && !hasSelectedText()) return;
    endUndoStep();
    insert(incoming.left(takenLength(incoming, unselected())));
    endUndoStep();
}

void OneLineEdit::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) return QLineEdit::keyPressEvent(event);
    if (event->matches(QKeySequence::Paste)) {
        // As in QLineEdit: of the paste keys, Ctrl+Shift+Insert pastes the selection, where
        // the system has one.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    // QLineEdit cuts a key's text at the limit itself; it is cut here only where more must go.
    const QString typed = event->text();
    const qsizetype taken = takenLength(typed, unselected());
    if (taken == std::min(typed.size(), room(unselected()))) return QLineEdit::keyPressEvent(event);
    QKeyEvent cut(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                  event->nativeVirtualKey(), event->nativeModifiers(), typed.left(taken),
                  event->isAutoRepeat(), event->count());
    QLineEdit::keyPressEvent(&cut);
    event->setAccepted(cut.isAccepted());
}

void OneLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    const qsizetype taken = takenLength(committed, unselected() - event->replacementLength());
    if (isReadOnly() || taken == committed.size()) return QLineEdit::inputMethodEvent(event);
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(committed.left(taken), event->replacementStart(),
                        event->replacementLength());
    QLineEdit::inputMethodEvent(&cut);
    event->setAccepted(cut.isAccepted());
}

void OneLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection, where the system has one.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        const QString incoming = clipboard->text(QClipboard::Selection);
        if (takenLength(incoming, unselected()) != incoming.size()) {
            deselect();
            pasteFrom(QClipboard::Selection);
            event->accept();
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

void OneLineEdit::dropEvent(QDropEvent* event) {
    const QString incoming = event->mimeData()->text();
    // A drop replaces nothing: text moved within the box leaves its old place only after.
    const qsizetype taken = takenLength(incoming, text().size());
    if (isReadOnly() || taken == incoming.size()) return QLineEdit::dropEvent(event);
    QMimeData cutData;
    cutData.setText(incoming.left(taken));
    QDropEvent cut(event->position(), event->possibleActions(), &cutData, event->buttons(),
                   event->modifiers());
    cut.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&cut);
    event->setDropAction(cut.dropAction());
    event->setAccepted(cut.isAccepted());
}

void OneLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste is QLineEdit's own; it is found by what it is connected to (Qt 6.4
    // names no action of this menu, and connects them by name).
    for (QAction* action : menu->actions()) {
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste)) {
            action->setObjectName(QStringLiteral("edit-paste"));
            connect(action, &QAction::triggered, this,
                    [this] { pasteFrom(QClipboard::Clipboard); });
        }
    }
    menu->popup(event->globalPos());
}

}  // namespace lurrin
