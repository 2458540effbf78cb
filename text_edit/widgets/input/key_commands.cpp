/*
 * Turns a key event into at most one KeyCommand by trying single keys and tables in a fixed order,
 * where the first match wins: the selection paste, the leading edits, Ctrl+Y, caret moves, line
 * breaks, Backspace, the other deletes, Tab, and last printable text. Nothing here touches a box
 * or its text, so a key press and a shortcut override can ask about the same key and get the same
 * answer. overridesShortcuts then narrows that answer for the override alone.
 */
#include "text_edit/widgets/input/key_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <iterator>

namespace lurrin {

namespace {

using Kind = KeyCommand::Kind;

struct MoveBinding {
    QKeySequence::StandardKey key;
    QTextCursor::MoveOperation operation;
    QTextCursor::MoveMode mode;
};

constexpr auto kMove = QTextCursor::MoveAnchor;
constexpr auto kKeep = QTextCursor::KeepAnchor;

// keyCommand tells a page move from a line move by the row's index alone, since both carry Up or
// Down. Of the 28 rows, indexes 0 to 23 give Move and 24 to 27 give MovePage, so a new row belongs
// above the page rows, never after them.
const MoveBinding kMoveBindings[] = {
    {QKeySequence::MoveToNextChar, QTextCursor::Right, kMove},
    {QKeySequence::MoveToPreviousChar, QTextCursor::Left, kMove},
    {QKeySequence::SelectNextChar, QTextCursor::Right, kKeep},
    {QKeySequence::SelectPreviousChar, QTextCursor::Left, kKeep},
    {QKeySequence::MoveToNextWord, QTextCursor::WordRight, kMove},
    {QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, kMove},
    {QKeySequence::SelectNextWord, QTextCursor::WordRight, kKeep},
    {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, kKeep},
    {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, kMove},
    {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, kMove},
    {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, kKeep},
    {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, kKeep},
    {QKeySequence::MoveToStartOfBlock, QTextCursor::StartOfBlock, kMove},
    {QKeySequence::MoveToEndOfBlock, QTextCursor::EndOfBlock, kMove},
    {QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock, kKeep},
    {QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock, kKeep},
    {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, kMove},
    {QKeySequence::MoveToEndOfDocument, QTextCursor::End, kMove},
    {QKeySequence::SelectStartOfDocument, QTextCursor::Start, kKeep},
    {QKeySequence::SelectEndOfDocument, QTextCursor::End, kKeep},
    {QKeySequence::MoveToNextLine, QTextCursor::Down, kMove},
    {QKeySequence::MoveToPreviousLine, QTextCursor::Up, kMove},
    {QKeySequence::SelectNextLine, QTextCursor::Down, kKeep},
    {QKeySequence::SelectPreviousLine, QTextCursor::Up, kKeep},
    {QKeySequence::MoveToNextPage, QTextCursor::Down, kMove},
    {QKeySequence::MoveToPreviousPage, QTextCursor::Up, kMove},
    {QKeySequence::SelectNextPage, QTextCursor::Down, kKeep},
    {QKeySequence::SelectPreviousPage, QTextCursor::Up, kKeep},
};
// The page keys are the last four rows.
constexpr std::size_t kFirstPageBinding = std::size(kMoveBindings) - 4;

struct EditBinding {
    QKeySequence::StandardKey key;
    Kind kind;
};

// Checked in this order: a key that two rows share does what the first says.
const EditBinding kLeadingBindings[] = {
    {QKeySequence::Undo, Kind::Undo},
    {QKeySequence::Redo, Kind::Redo},
    {QKeySequence::SelectAll, Kind::SelectAll},
    {QKeySequence::Copy, Kind::Copy},
    {QKeySequence::Cut, Kind::Cut},
    {QKeySequence::Paste, Kind::Paste},
};
// Both keys give the same NewLine: a paragraph break and a line break are not told apart.
const EditBinding kTrailingBindings[] = {
    {QKeySequence::InsertParagraphSeparator, Kind::NewLine},
    {QKeySequence::InsertLineSeparator, Kind::NewLine},
};
const EditBinding kDeleteBindings[] = {
    {QKeySequence::Delete, Kind::DeleteForward},
    {QKeySequence::DeleteStartOfWord, Kind::DeleteWordBackward},
    {QKeySequence::DeleteEndOfWord, Kind::DeleteWordForward},
};

// The operation and mode of the result keep their defaults, NoMove and MoveAnchor, which an edit
// does not use.
std::optional<KeyCommand> matchEdit(const QKeyEvent& event, const auto& bindings) {
    for (const EditBinding& binding : bindings) {
        if (event.matches(binding.key)) return KeyCommand{binding.kind};
    }
    return std::nullopt;
}

// Any modifier besides Shift gives false, the keypad flag included. Ctrl+Backspace therefore fails
// the Backspace test and goes on to kDeleteBindings, where the platform may bind it to a word
// delete.
bool withShiftAtMost(const QKeyEvent& event) {
    return !(event.modifiers() & ~Qt::ShiftModifier);
}

}  // namespace

std::optional<KeyCommand> keyCommand(const QKeyEvent& event) {
    // Of the paste keys, Ctrl+Shift+Insert pastes the selection, as in a QLineEdit.
    if (event.key() == Qt::Key_Insert &&
        event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
        QGuiApplication::clipboard()->supportsSelection()) {
        return KeyCommand{Kind::PasteSelection};
    }
    if (auto command = matchEdit(event, kLeadingBindings)) return command;
    // Ctrl+Y redoes everywhere, as it does on Windows, not only where the platform binds it.
    if (event.key() == Qt::Key_Y && event.modifiers() == Qt::ControlModifier) {
        return KeyCommand{Kind::Redo};
    }
    for (std::size_t i = 0; i < std::size(kMoveBindings); ++i) {
        const MoveBinding& binding = kMoveBindings[i];
        if (event.matches(binding.key)) {
            return KeyCommand{i < kFirstPageBinding ? Kind::Move : Kind::MovePage,
                              binding.operation, binding.mode};
        }
    }
    if (auto command = matchEdit(event, kTrailingBindings)) return command;
    if (event.key() == Qt::Key_Backspace && withShiftAtMost(event)) {
        return KeyCommand{Kind::DeleteBackward};
    }
    if (auto command = matchEdit(event, kDeleteBindings)) return command;
    if (event.key() == Qt::Key_Tab && withShiftAtMost(event)) return KeyCommand{Kind::Tab};
    // Tested last, so that a bound key is never typed. Only the first character is looked at:
    // Escape, whose text is a control character, gives no command. Alt does not stop a key from
    // being Type here; overridesShortcuts deals with it.
    if (!event.text().isEmpty() && event.text().at(0).isPrint() &&
        !(event.modifiers() & Qt::ControlModifier)) {
        return KeyCommand{Kind::Type};
    }
    return std::nullopt;
}

// Only Type looks at the modifiers; a caret move that the platform binds to an Alt key still
// overrides.
bool overridesShortcuts(const KeyCommand& command, const QKeyEvent& event) {
    return command.kind != Kind::Type || !(event.modifiers() & Qt::AltModifier);
}

}  // namespace lurrin
