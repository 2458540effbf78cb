/*
 * Filters the events of a box and its viewport and turns them into edits, caret moves and
 * selections on the box's TextModel, calling the EditorBox hooks for what depends on layout or
 * drawing. A key goes through keyCommand, then the box's takesKey, then runKeyCommand; the mouse,
 * a drop and an input method act on the model directly. Two things are remembered between events:
 * when and where the last double click was, which lets the next press count as a third click, and
 * whether the selection shows. The short EditorBox methods at the top lead the clipboard and
 * accessibility calls to the same model.
 */
#include "text_edit/widgets/input/text_box_input.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <algorithm>

#include "text_edit/widgets/accessible/change_announcer.h"
#include "text_edit/widgets/input/edit_commands.h"
#include "text_edit/widgets/input/editor_box.h"
#include "text_edit/widgets/input/key_commands.h"
#include "text_edit/widgets/shaped_line.h"
#include "text_edit/widgets/text_steps.h"
#include "window_kit/long_step.h"
#include "window_kit/qt_text.h"

namespace lurrin {

bool EditorBox::wantsChangedText() const {
    return ChangeAnnouncer::listening();
}

void EditorBox::copy() const {
    copySelection(model());
}

void EditorBox::cut() {
    cutSelection(model());
}

void EditorBox::paste() {
    pasteInto(model());
}

void EditorBox::replaceText(int start, int end, const QString& text) {
    // A screen reader's edit comes outside input, which a long step holds; the step's work may
    // be reading this text.
    if (longStepRunning()) return;
    // An offset below zero counts as 0, so -1 to 4 replaces the units from 0 to 4.
    model_.replaceOffsets(unitsFrom(start), unitsFrom(end), toU16(text), EditKind::Separate);
}

QString EditorBox::selectedText() const {
    return toQString(model().selectedText());
}

// mouseArea_ is the one widget whose mouse events count, so the points handed to placeAt are in
// its coordinates: the viewport's where there is one, otherwise the box's.
TextBoxInput::TextBoxInput(QWidget* box, EditorBox& editor, QWidget* viewport)
    : QObject(box), box_(box), mouseArea_(viewport ? viewport : box), editor_(editor) {
    box->installEventFilter(this);
    // A scroll area's viewport gets the mouse and the right click.
    if (viewport) viewport->installEventFilter(this);
}

// True ends the event here; false lets the widget's own handler see it too. Focus events are
// therefore only watched, while drag leave, input method and context menu events are used up.
bool TextBoxInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // The drag enter and move events derive from QDropEvent, so one cast serves all three.
            return drag(*static_cast<QDropEvent*>(event));
        case QEvent::DragLeave:
            editor_.showDropCaret(false);
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // With a viewport both widgets are filtered; a mouse event that reaches the scroll
            // area itself is passed on, not handled a second time.
            return watched == mouseArea_ && mouse(*static_cast<QMouseEvent*>(event));
        case QEvent::KeyPress:
            return keyPress(*static_cast<QKeyEvent*>(event));
        case QEvent::ShortcutOverride:
            return shortcutOverride(*static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            // Set before the hook, here and on FocusOut, so that the box can already read the new
            // state through selectionShown().
            selectionShown_ = true;
            editor_.focusGained(static_cast<QFocusEvent*>(event)->reason());
            return false;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            selectionShown_ = reason == Qt::PopupFocusReason;
            editor_.focusLost(reason);
            return false;
        }
        case QEvent::InputMethod:
            inputMethod(*static_cast<QInputMethodEvent*>(event));
            return true;
        case QEvent::ContextMenu: {
            // No menu while an input method composes.
            if (!editor_.model().preedit().empty()) return true;
            QMenu* menu = createEditMenu(box_, editor_);
            // popup() returns at once, so the menu has to delete itself when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        default:
            return false;
    }
}

// A press of the right button is accepted but moves nothing, which leaves the selection in place
// for the context menu. A move without the left button held is left to the widget.
bool TextBoxInput::mouse(QMouseEvent& event) {
    TextModel& model = editor_.model();
    const QPoint at = event.position().toPoint();
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (event.type()) {
        case QEvent::MouseButtonPress:
            // A third click is a left press soon after a double click and close to it. With a drag
            // distance of 10, a press 4 across and 5 down is 9 away and counts; 5 and 5 make 10
            // and do not.
            if (event.button() == Qt::LeftButton && editor_.selectsAllOnTripleClick() &&
                sinceDoubleClick_.isValid() &&
                sinceDoubleClick_.elapsed() <
                    QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
                (at - doubleClickPoint_).manhattanLength() <
                    QGuiApplication::styleHints()->startDragDistance()) {
                // Used up at once, so one double click leads to at most one select-all.
                sinceDoubleClick_.invalidate();
                model.selectAll();
            } else if (event.button() == Qt::LeftButton || event.button() == Qt::MiddleButton) {
                // Shift extends the selection for the left button only. The middle button always
                // sets a bare caret, where its release then inserts.
                model.moveTo(editor_.placeAt(at), event.button() == Qt::LeftButton &&
                                                      (event.modifiers() & Qt::ShiftModifier));
            }
            break;
        case QEvent::MouseMove:
            if (!(event.buttons() & Qt::LeftButton)) return false;
            model.moveTo(editor_.placeAt(at), true);
            editor_.dragged(at);
            break;
        case QEvent::MouseButtonRelease:
            editor_.dragEnded();
            if (!clipboard->supportsSelection()) break;
            if (event.button() == Qt::LeftButton) {
                copySelection(model, QClipboard::Selection);
            } else if (event.button() == Qt::MiddleButton) {
                // The press put the caret where the button is; what was selected elsewhere
                // goes there.
                const QString selected = clipboard->text(QClipboard::Selection);
                if (!selected.isEmpty()) model.insert(toU16(selected), EditKind::Separate);
            }
            break;
        case QEvent::MouseButtonDblClick: {
            if (event.button() != Qt::LeftButton) break;
            const auto [start, end] = editor_.wordAround(editor_.placeAt(at));
            model.select(start, end);
            sinceDoubleClick_.start();
            doubleClickPoint_ = at;
            break;
        }
        default:
            return false;
    }
    event.accept();
    return true;
}

// Text dragged over the box goes where the caret shows it would.
bool TextBoxInput::drag(QDropEvent& event) {
    const QMimeData* data = event.mimeData();
    if (event.type() != QEvent::Drop) {
        if (!data->hasFormat(QStringLiteral("text/plain"))) return false;
        event.acceptProposedAction();
        editor_.model().moveTo(editor_.placeAt(event.position().toPoint()), false);
        editor_.showDropCaret(true);
        return true;
    }
    const QString dropped = data->text();
    // Null, not merely empty, means there is no text to drop. The event is refused, yet kept from
    // the widget's own handler.
    if (dropped.isNull()) {
        event.ignore();
        return true;
    }
    // The caret moves before the insert, which works at the caret; moving without the anchor also
    // drops the old selection, so the dropped text does not replace it.
    editor_.model().moveTo(editor_.placeAt(event.position().toPoint()), false);
    editor_.showDropCaret(false);
    event.acceptProposedAction();
    editor_.model().insert(toU16(dropped), EditKind::Separate);
    return true;
}

bool TextBoxInput::keyPress(QKeyEvent& event) {
    const std::optional<KeyCommand> command = keyCommand(event);
    if (!command || !editor_.takesKey(*command)) {
        // The box hears only of keys that have a command and that it refuses; a key without one
        // passes silently.
        if (command) editor_.keyLeft(*command);
        // The box lets it go on to the window.
        event.ignore();
        // True although ignored: the widget's own key handler is skipped, and Qt offers the
        // ignored key to the parent.
        return true;
    }
    runKeyCommand(editor_, *command, event.text());
    event.accept();
    editor_.keyTaken(*command);
    return true;
}

// The keys the box handles stay in the box, ahead of the window's shortcuts.
bool TextBoxInput::shortcutOverride(QKeyEvent& event) const {
    const std::optional<KeyCommand> command = keyCommand(event);
    // The first two tests are those of keyPress, so a key is claimed from the shortcuts only if
    // the press will then be run.
    if (!command || !editor_.takesKey(*command) || !overridesShortcuts(*command, event)) {
        return false;
    }
    event.accept();
    return true;
}

// The order matters: the old preedit goes, then the selection if composing starts, then the commit
// is applied, and last the new preedit is set and shown at the caret the commit left.
void TextBoxInput::inputMethod(QInputMethodEvent& event) {
    TextModel& model = editor_.model();
    // Worked out before the old preedit is cleared, since it compares with it. An event that
    // repeats the same preedit, commits nothing and replaces nothing must not remove the
    // selection.
    const bool gettingInput = !event.commitString().isEmpty() ||
                              toU16(event.preeditString()) != model.preedit().text ||
                              event.replacementLength() > 0;
    if (!model.preedit().empty()) {
        model.setPreedit({}, 0);
        editor_.preeditGone();
    }
    const bool replacing = event.replacementLength() > 0 || event.replacementStart() != 0;
    // What is selected goes when composing starts, as in the stock boxes.
    if (gettingInput && model.hasSelection() && (replacing || event.commitString().isEmpty())) {
        model.insert(u"", EditKind::Separate);
    }
    // An empty commit with a replacement length deletes that range. A commit without a replacement
    // overwrites the selection, or goes in at the caret.
    if (!event.commitString().isEmpty() || event.replacementLength() > 0) {
        const LineStore& lines = model.lines();
        std::size_t from = lines.offsetOf(model.selectionStart());
        std::size_t to = lines.offsetOf(model.selectionEnd());
        if (replacing) {
            // The range counts from the caret and is signed, so it can fall before the text
            // without wrapping. Caret 5, start -3 and length 2 replace 2 to 4; with the caret at 1
            // both ends are clamped to 0.
            const long long start =
                static_cast<long long>(model.caretOffset()) + event.replacementStart();
            from = static_cast<std::size_t>(std::max(0LL, start));
            to = static_cast<std::size_t>(std::max(0LL, start + event.replacementLength()));
        }
        model.replaceOffsets(from, to, toU16(event.commitString()), EditKind::Separate);
    }
    Preedit shown;
    shown.text = event.preeditString();
    shown.attributes = event.attributes();
    // The caret stands after the preedit unless a Cursor attribute places it; one of length 0
    // hides it.
    shown.caret = static_cast<int>(shown.text.size());
    bool hidesCaret = false;
    // Taken after the commit, which may have moved the caret to another line. Selection attributes
    // count from here: line start 40, start 3 and length 4 select 43 to 47.
    const std::size_t lineStart = model.lines().offsetOf({model.caret().line, 0});
    for (const QInputMethodEvent::Attribute& a : event.attributes()) {
        if (a.type == QInputMethodEvent::Selection) {
            const auto start = static_cast<std::size_t>(std::max(0, a.start));
            model.selectOffsets(lineStart + start, lineStart + static_cast<std::size_t>(std::max(
                                                                   0, a.start + a.length)));
        } else if (a.type == QInputMethodEvent::Cursor) {
            shown.caret = a.start;
            hidesCaret = a.length == 0;
        }
    }
    model.setPreedit(toU16(shown.text), static_cast<std::size_t>(std::max(0, shown.caret)));
    editor_.preeditShown(shown, hidesCaret);
    event.accept();
}

QVariant TextBoxInput::query(Qt::InputMethodQuery query) const {
    const TextModel& model = editor_.model();
    const TextPos caret = model.caret();
    const TextPos anchor = model.anchor();
    const std::u16string& line = model.lines().line(caret.line);
    // A long line is handed over only around the caret.
    const std::size_t from = caret.column - std::min(caret.column, std::size_t{1024});
    // Up to 1024 units on each side of the caret. In a line of 3500 with the caret at 3000, from
    // is 1976 and to is 3500, and the cursor position is given as 1024, since positions count from
    // the slice's start.
    const std::size_t to = std::min(line.size(), caret.column + 1024);
    switch (query) {
        case Qt::ImEnabled:
            return box_->isEnabled();
        case Qt::ImReadOnly:
            return false;
        case Qt::ImFont:
            return box_->font();
        case Qt::ImCursorPosition:
            return static_cast<int>(caret.column - from);
        case Qt::ImAnchorPosition:
            // An anchor on another line has no column in this slice, so it is given as the
            // caret's, as if nothing were selected.
            if (anchor.line != caret.line) return static_cast<int>(caret.column - from);
            return static_cast<int>(std::clamp(anchor.column, from, to) - from);
        case Qt::ImSurroundingText:
            return sliceOf(line, from, to);
        case Qt::ImCurrentSelection:
            return editor_.selectedText();
        case Qt::ImAbsolutePosition:
            // Unlike the positions above, this counts from the start of the whole text.
            return static_cast<int>(model.caretOffset());
        case Qt::ImTextBeforeCursor:
            return sliceOf(line, from, caret.column);
        case Qt::ImTextAfterCursor:
            return sliceOf(line, caret.column, to);
        case Qt::ImMaximumTextLength:
            return editor_.maxLength() < 0 ? QVariant() : QVariant(editor_.maxLength());
        default:
            return {};
    }
}

}  // namespace lurrin
