#pragma once

#include <QClipboard>
#include <QString>
#include <QTextCursor>
#include <cstddef>

#include "text_edit/widgets/input/editor_box.h"
#include "text_edit/widgets/input/key_commands.h"

class QMenu;
class QWidget;

namespace lurrin {

// The one dispatcher of the boxes' keys: a command from the key table, run on the box's model.
void runKeyCommand(EditorBox& box, const KeyCommand& command, const QString& keyText);
// The caret moves of the arrows, Home and End, and with Shift the selection's.
void moveCaret(EditorBox& box, QTextCursor::MoveOperation operation, bool keepAnchor);

// The clipboard, or the selection where the system has one.
void copySelection(const TextModel& model, QClipboard::Mode mode = QClipboard::Clipboard);
void cutSelection(TextModel& model);
// A paste longer than a slice over all of a one-line box's text is copied a slice at a time,
// the window painting between slices and the user's input held until the paste is in.
inline constexpr std::size_t kPasteSliceUnits = std::size_t{1} << 21;
void pasteInto(TextModel& model, QClipboard::Mode mode = QClipboard::Clipboard);

// The context menu of a stock line edit, worded and enabled as it is, on the box's model.
QMenu* createEditMenu(QWidget* parent, EditorBox& box);

}  // namespace lurrin
