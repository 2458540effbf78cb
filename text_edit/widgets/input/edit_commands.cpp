#include "text_edit/widgets/input/edit_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <algorithm>
#include <string>
#include <string_view>

#include "text_edit/core/line_store.h"

#include "window_kit/busy_cursor.h"
#include "window_kit/qt_text.h"

namespace lurrin {

void runKeyCommand(EditorBox& box, const KeyCommand& command, const QString& keyText) {
    using Kind = KeyCommand::Kind;
    TextModel& model = box.model();
    const bool keep = command.mode == QTextCursor::KeepAnchor;
    switch (command.kind) {
        case Kind::Undo:
            model.undo();
            return;
        case Kind::Redo:
            model.redo();
            return;
        case Kind::SelectAll:
            return model.selectAll();
        case Kind::Copy:
            return copySelection(model);
        case Kind::Cut:
            return cutSelection(model);
        case Kind::Paste:
            return pasteInto(model);
        case Kind::PasteSelection:
            return pasteInto(model, QClipboard::Selection);
        case Kind::DeleteBackward:
            model.deleteBackward();
            return;
        case Kind::DeleteForward:
            model.deleteForward();
            return;
        case Kind::DeleteWordBackward:
            model.deleteWordBackward();
            return;
        case Kind::DeleteWordForward:
            model.deleteWordForward();
            return;
        case Kind::NewLine:
            model.insert(u"\n", EditKind::Separate);
            return;
        case Kind::Tab:
            model.insert(u"\t", EditKind::Typing);
            return;
        case Kind::Type:
            model.insert(toU16(keyText), EditKind::Typing);
            return;
        case Kind::MovePage:
            return box.moveVertically(command.operation, keep, true);
        case Kind::Move:
            return moveCaret(box, command.operation, keep);
    }
}

void moveCaret(EditorBox& box, QTextCursor::MoveOperation operation, bool keepAnchor) {
    using Step = TextModel::Step;
    TextModel& model = box.model();
    // Left, Right and the word keys go the way they point on screen.
    const bool rightToLeft = box.rightToLeftAtCaret();
    switch (operation) {
        case QTextCursor::Left:
        case QTextCursor::Right:
            return model.moveByCharacter((operation == QTextCursor::Right) != rightToLeft,
                                         keepAnchor);
        case QTextCursor::NextCharacter:
            return model.move(Step::NextCharacter, keepAnchor);
        case QTextCursor::PreviousCharacter:
            return model.move(Step::PreviousCharacter, keepAnchor);
        case QTextCursor::WordRight:
        case QTextCursor::WordLeft:
            return model.move((operation == QTextCursor::WordRight) != rightToLeft
                                  ? Step::NextWord
                                  : Step::PreviousWord,
                              keepAnchor);
        case QTextCursor::NextWord:
            return model.move(Step::NextWord, keepAnchor);
        case QTextCursor::PreviousWord:
            return model.move(Step::PreviousWord, keepAnchor);
        case QTextCursor::Start:
            return model.move(Step::Start, keepAnchor);
        case QTextCursor::End:
            return model.move(Step::End, keepAnchor);
        case QTextCursor::StartOfLine:
        case QTextCursor::StartOfBlock:
            return model.move(Step::LineStart, keepAnchor);
        case QTextCursor::EndOfLine:
        case QTextCursor::EndOfBlock:
            return model.move(Step::LineEnd, keepAnchor);
        case QTextCursor::Up:
        case QTextCursor::Down:
            return box.moveVertically(operation, keepAnchor, false);
        default:
            return;
    }
}

void copySelection(const TextModel& model, QClipboard::Mode mode) {
    if (!model.hasSelection()) return;
    QGuiApplication::clipboard()->setText(toQString(model.selectedText()), mode);
}

void cutSelection(TextModel& model) {
    if (!model.hasSelection()) return;
    copySelection(model);
    model.insert(u"", EditKind::Separate);
}

namespace {

// The first line of a long paste, copied a slice at a time: between slices the window paints,
// so that it answers an expose, while the user's keys and clicks wait until the paste is in.
std::u16string firstLineWhilePainting(std::u16string_view pasted) {
    std::size_t end = pasted.size();
    std::u16string line;
    for (std::size_t at = 0; at < end; at += kPasteSliceUnits) {
        const std::u16string_view slice = pasted.substr(at, std::min(kPasteSliceUnits, end - at));
        const std::size_t lineBreak = findLineBreak(slice);
        if (lineBreak < slice.size()) end = at + lineBreak;
        if (line.empty()) {
            // The room for typing that a line pasted into gets.
            const std::size_t most = lineBreak < slice.size() ? end : pasted.size();
            line.reserve(most + most / 16);
        }
        line.append(slice.substr(0, std::min(slice.size(), end - at)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return line;
}

}  // namespace

void pasteInto(TextModel& model, QClipboard::Mode mode) {
    // How long the clipboard's owner takes to hand its text over shows only once it has: the
    // wait cursor goes up for every paste, before the text is asked for.
    const BusyCursor busy;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    // A long paste over all of a one-line box's text: copied in slices, the window painting
    // between them, and the copy becomes the box's line.
    const bool wholeLine = model.mode() == LineMode::Single && model.lines().lineCount() == 1 &&
                           model.selectionStart() == TextPos{} &&
                           model.selectionEnd() == model.lines().end();
    if (wholeLine && static_cast<std::size_t>(pasted.size()) > kPasteSliceUnits) {
        model.insertMoved(firstLineWhilePainting(u16View(pasted)), EditKind::Separate);
        return;
    }
    // An empty clipboard still takes the selection away, as a stock box's paste does. The text
    // goes from the clipboard's string straight into the box.
    if (!pasted.isEmpty() || model.hasSelection())
        model.insert(u16View(pasted), EditKind::Separate);
}

namespace {

// An entry as a stock line edit words it: the shortcut after a tab, and the theme's icon.
QAction* addEntry(QMenu* menu, const QString& text, QKeySequence::StandardKey key, const char* icon,
                  bool enabled) {
    QString shown = text;
    if (key != QKeySequence::UnknownKey &&
        !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus)) {
        shown += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    }
    QAction* action = menu->addAction(shown);
    action->setObjectName(QLatin1String(icon));
    action->setEnabled(enabled);
    const QIcon themed = QIcon::fromTheme(QLatin1String(icon));
    if (!themed.isNull()) action->setIcon(themed);
    return action;
}

}  // namespace

QMenu* createEditMenu(QWidget* parent, EditorBox& box) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    TextModel& model = box.model();
    const bool selected = model.hasSelection();
    const auto on = [menu](QAction* action, auto run) {
        QObject::connect(action, &QAction::triggered, menu, run);
    };
    on(addEntry(menu, QMenu::tr("&Undo"), QKeySequence::Undo, "edit-undo", model.canUndo()),
       [&model] { model.undo(); });
    on(addEntry(menu, QMenu::tr("&Redo"), QKeySequence::Redo, "edit-redo", model.canRedo()),
       [&model] { model.redo(); });
    menu->addSeparator();
    on(addEntry(menu, QMenu::tr("Cu&t"), QKeySequence::Cut, "edit-cut", selected),
       [&model] { cutSelection(model); });
    on(addEntry(menu, QMenu::tr("&Copy"), QKeySequence::Copy, "edit-copy", selected),
       [&model] { copySelection(model); });
    const bool canPaste = !QGuiApplication::clipboard()->text().isEmpty();
    on(addEntry(menu, QMenu::tr("&Paste"), QKeySequence::Paste, "edit-paste", canPaste),
       [&model] { pasteInto(model); });
    on(addEntry(menu, QMenu::tr("Delete"), QKeySequence::UnknownKey, "edit-delete", selected),
       [&model] { model.insert(u"", EditKind::Separate); });
    menu->addSeparator();
    const bool allSelected =
        model.selectionStart() == TextPos{} && model.selectionEnd() == model.lines().end();
    on(addEntry(menu, QMenu::tr("Select All"), QKeySequence::SelectAll, "edit-select-all",
                model.length() > 0 && !allSelected),
       [&model] { model.selectAll(); });
    return menu;
}

}  // namespace lurrin
