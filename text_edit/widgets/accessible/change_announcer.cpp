/*
 * Turns a box's text and selection changes into Qt accessibility events. A text change is sent as
 * one update, remove or insert event, and a selection change as a caret event, a selection event
 * or both, in the order chosen at construction. After a text set, the selection just told is
 * remembered, so that a selection change that follows with the same offsets stays silent.
 */
#include "text_edit/widgets/accessible/change_announcer.h"

#include <QAccessible>
#include <algorithm>

#include "text_edit/widgets/accessible/text_box_accessible.h"
#include "window_kit/qt_text.h"

namespace lurrin {

ChangeAnnouncer::ChangeAnnouncer(QObject* box, const TextModel& model, Order order)
    : box_(box), model_(model), order_(order) {
    installTextBoxAccessibility();
}

bool ChangeAnnouncer::listening() {
    return QAccessible::isActive();
}

void ChangeAnnouncer::textChanged(const TextChange& change) const {
    // Cleared even when nobody listens, so that what an earlier text set left behind can't silence
    // a later selection change.
    toldWithReset_.reset();
    if (!listening()) return;
    // With a text set, a QLineEdit tells of the caret first, a QPlainTextEdit after the text
    // and always, moved or not.
    if (change.reset && order_ == Order::SelectionFirst) tellSelection(change.before, false);
    const int at = static_cast<int>(change.at);
    const int caret = static_cast<int>(model_.caretOffset());
    const QString removed = toQString(change.removed);
    const QString inserted = toQString(change.inserted);
    // A replacement goes out as one update event, not as a removal and an insertion.
    if (!removed.isEmpty() && !inserted.isEmpty()) {
        QAccessibleTextUpdateEvent event(box_, at, removed, inserted);
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    } else if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(box_, at, removed);
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    } else if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(box_, at, inserted);
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    }
    if (change.reset && order_ == Order::CaretFirst) tellSelection(change.before, true);
    if (change.reset) toldWithReset_ = TextSelection{model_.anchorOffset(), model_.caretOffset()};
}

// The caret is told of whenever it moves, also while a selection is made: a magnifier or a
// braille display that follows it keeps up.
void ChangeAnnouncer::selectionChanged(TextSelection before) const {
    const TextSelection now{model_.anchorOffset(), model_.caretOffset()};
    // An empty optional equals no selection, so without a text set just before, this is false.
    const bool told = toldWithReset_ == now;
    toldWithReset_.reset();
    if (listening() && !told) tellSelection(before, false);
}

void ChangeAnnouncer::tellSelection(TextSelection before, bool caretAlways) const {
    const TextSelection now{model_.anchorOffset(), model_.caretOffset()};
    if (now == before && !caretAlways) return;
    const bool caretMoved = now.position != before.position || caretAlways;
    // Losing a selection counts too: going from anchor 3, caret 5 to both at 5 sends a selection
    // event but, unless forced, no caret event.
    const bool selectionChanged = before.anchor != before.position || model_.hasSelection();
    const auto tellCaret = [&] {
        if (!caretMoved) return;
        QAccessibleTextCursorEvent event(box_, static_cast<int>(now.position));
        QAccessible::updateAccessibility(&event);
    };
    const auto tellSelection = [&] {
        if (!selectionChanged) return;
        // No selection is told as none, as the stock boxes tell it.
        const bool none = !model_.hasSelection();
        // The event wants its range in ascending order: anchor 9 and caret 4 give 4 to 9, with the
        // cursor at 4.
        const int start = none ? -1 : static_cast<int>(std::min(now.anchor, now.position));
        const int end = none ? -1 : static_cast<int>(std::max(now.anchor, now.position));
        QAccessibleTextSelectionEvent event(box_, start, end);
        event.setCursorPosition(static_cast<int>(now.position));
        QAccessible::updateAccessibility(&event);
    };
    if (order_ == Order::CaretFirst) {
        tellCaret();
        tellSelection();
    } else {
        tellSelection();
        tellCaret();
    }
}

}  // namespace lurrin
