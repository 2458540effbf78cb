#pragma once

#include <QTextCursor>
#include <optional>

class QKeyEvent;

namespace lurrin {

// What a key does in a box. One table decides it, for the key press and for the
// shortcut override alike, so that a key the box handles is never taken by a shortcut.
struct KeyCommand {
    enum class Kind {
        Undo,
        Redo,
        SelectAll,
        Copy,
        Cut,
        Paste,
        PasteSelection,  // the X selection, where the system has one
        Move,            // operation and mode
        MovePage,        // operation (Up or Down) and mode
        NewLine,
        DeleteBackward,
        DeleteForward,
        DeleteWordBackward,
        DeleteWordForward,
        Tab,
        Type,  // the key's text
    };
    Kind kind;
    QTextCursor::MoveOperation operation = QTextCursor::NoMove;
    QTextCursor::MoveMode mode = QTextCursor::MoveAnchor;
};

std::optional<KeyCommand> keyCommand(const QKeyEvent& event);

// Whether the box takes the key before the window's shortcuts see it. Alt with a letter stays
// the window's, for the access keys of its buttons and menus.
bool overridesShortcuts(const KeyCommand& command, const QKeyEvent& event);

}  // namespace lurrin
