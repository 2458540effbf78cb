/*
 * Keeps the text in store_, the drawn lines in views_, the caret and the undo history in step with
 * each other. A recorded change goes through replace(), which tells history_ and then calls
 * edit(); undo() and redo() call edit() directly, so that replaying a step does not record
 * another. edit() changes the store, lets applyChange() bring views_ after it, moves the caret and
 * then emits the signals. Caret moves run from moveCursor() through moved() and setCaret() to
 * select(). setPlainText() goes round all this: it fills the store anew and clears the history.
 */
#include "text_edit/widgets/multi_line_edit.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <algorithm>

#include "text_edit/widgets/multi_line_edit_detail.h"
#include "text_edit/widgets/text_box_accessible.h"
#include "window_kit/qt_text.h"

// The box's text, selection, caret moves and undo; how it is drawn is in
// multi_line_edit_view.cpp, how it answers keys and the mouse in multi_line_edit_input.cpp.

namespace lurrin {

using namespace multi_line_edit_detail;

MultiLineEdit::MultiLineEdit(QWidget* parent) : QAbstractScrollArea(parent) {
    installTextBoxAccessibility();
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Lets Qt merge key presses that pile up, so one key event may carry several characters.
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhMultiLine);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(1);
    resetViews();
}

MultiLineEdit::~MultiLineEdit() = default;
// ---- text ------------------------------------------------------------------------------------

void MultiLineEdit::setPlainText(const QString& text) {
    preedit_ = {};
    // Read before the history is cleared, since announceHistory() compares them with what holds
    // afterwards.
    const bool couldUndo = history_.canUndo();
    const bool couldRedo = history_.canRedo();
    QString removed;
    // Has to be fetched before the store is refilled; as a copy of the whole text it is made just
    // when accessibility is active.
    if (QAccessible::isActive()) removed = toPlainText();
    store_.setText(toU16(text));
    history_.clear();
    resetViews();
    cursor_ = anchor_ = {};
    wantedX_ = -1;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewChanged();
    // As a QPlainTextEdit tells it: the old text went, the new one came, the caret is at 0.
    if (QAccessible::isActive()) {
        announceTextChange(0, removed, toPlainText());
        announceCaret();
    }
    emit textChanged();
    emit cursorPositionChanged();
    announceHistory(couldUndo, couldRedo);
}

// Old and new text together make one update event, either alone a remove or an insert event, and
// nothing is sent when both are empty. Filling an empty box is thus an insert at 0.
void MultiLineEdit::announceTextChange(int at, const QString& removed, const QString& inserted) {
    if (!removed.isEmpty() && !inserted.isEmpty()) {
        QAccessibleTextUpdateEvent update(this, at, removed, inserted);
        QAccessible::updateAccessibility(&update);
    } else if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent gone(this, at, removed);
        QAccessible::updateAccessibility(&gone);
    } else if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent came(this, at, inserted);
        QAccessible::updateAccessibility(&came);
    }
}

void MultiLineEdit::announceCaret() {
    QAccessibleTextCursorEvent moved(this, position());
    QAccessible::updateAccessibility(&moved);
}

QString MultiLineEdit::toPlainText() const {
    return toQString(store_.text());
}

void MultiLineEdit::clear() {
    setPlainText(QString());
}

QString MultiLineEdit::selectedText() const {
    return toQString(store_.textBetween(anchor_, cursor_));
}

int MultiLineEdit::position() const {
    return static_cast<int>(store_.offsetOf(cursor_));
}
int MultiLineEdit::anchor() const {
    return static_cast<int>(store_.offsetOf(anchor_));
}

// Negative offsets become 0 first, as the cast would turn -1 into a huge value that placeAt()
// takes for the end of the text. The caret may lie before the anchor; the order is kept.
void MultiLineEdit::setSelection(int anchorOffset, int positionOffset) {
    select(store_.placeAt(static_cast<std::size_t>(std::max(0, anchorOffset))),
           store_.placeAt(static_cast<std::size_t>(std::max(0, positionOffset))));
}

void MultiLineEdit::selectAll() {
    select({}, store_.end());
}

void MultiLineEdit::replaceText(int start, int end, const QString& text) {
    const TextPos from = store_.placeAt(static_cast<std::size_t>(std::max(0, start)));
    const TextPos to = store_.placeAt(static_cast<std::size_t>(std::max(0, end)));
    replace(from, to, toU16(text), EditKind::Separate);
}

void MultiLineEdit::insertPlainText(const QString& text) {
    insert(toU16(text), EditKind::Separate);
}

void MultiLineEdit::deleteSelection() {
    insert(u"", EditKind::Separate);
}

void MultiLineEdit::selectionToClipboard(QClipboard::Mode mode) const {
    // With no selection the clipboard keeps what it holds, instead of being overwritten with empty
    // text.
    if (!hasSelection()) return;
    QGuiApplication::clipboard()->setText(selectedText(), mode);
}

void MultiLineEdit::copy() const {
    selectionToClipboard(QClipboard::Clipboard);
}

void MultiLineEdit::cut() {
    if (!hasSelection()) return;
    copy();
    deleteSelection();
}

void MultiLineEdit::paste() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime && mime->hasText()) insertPlainText(mime->text());
}

void MultiLineEdit::undo() {
    const bool couldUndo = history_.canUndo();
    const bool couldRedo = history_.canRedo();
    const EditStep* step = history_.undo();
    if (!step) return;
    // Copied first: a slot on textChanged may edit again and drop the step.
    const TextSelection before = step->before;
    // Puts the old text back where the new one stands: if "cat" replaced "dog" at offset 4, the
    // units from 4 to 7 become "dog" again.
    edit(store_.placeAt(step->at), store_.placeAt(step->insertedEnd()), step->removed);
    // edit() leaves the caret after the restored text; this brings back the selection from before
    // the step.
    setSelection(static_cast<int>(before.anchor), static_cast<int>(before.position));
    announceHistory(couldUndo, couldRedo);
}

void MultiLineEdit::redo() {
    const bool couldUndo = history_.canUndo();
    const bool couldRedo = history_.canRedo();
    const EditStep* step = history_.redo();
    if (!step) return;
    // The text is as it was before the step, so the range to replace is as long as the removed
    // text, not the inserted one. The caret stays where edit() puts it, just past the inserted
    // text.
    edit(store_.placeAt(step->at), store_.placeAt(step->at + step->removed.size()), step->inserted);
    announceHistory(couldUndo, couldRedo);
}

// Emits a signal just when its flag has flipped, so callers have to read both before they touch
// history_.
void MultiLineEdit::announceHistory(bool couldUndo, bool couldRedo) {
    if (history_.canUndo() != couldUndo) emit undoAvailable(history_.canUndo());
    if (history_.canRedo() != couldRedo) emit redoAvailable(history_.canRedo());
}

void MultiLineEdit::replace(TextPos from, TextPos to, std::u16string_view text, EditKind kind) {
    from = store_.clamp(from);
    to = store_.clamp(to);
    if (to < from) std::swap(from, to);
    // An edit that changes nothing must not leave an empty step in the history.
    if (from == to && text.empty()) return;
    const bool couldUndo = history_.canUndo();
    const bool couldRedo = history_.canRedo();
    // Only the touched text is kept, with its breaks as the store will hold them, so that the
    // step's offsets stay true.
    history_.record(kind, store_.offsetOf(from), store_.textBetween(from, to), withLineFeeds(text),
                    {store_.offsetOf(anchor_), store_.offsetOf(cursor_)});
    // Follows record(), which needs the old text and the old selection; edit() overwrites both.
    edit(from, to, text);
    announceHistory(couldUndo, couldRedo);
}

void MultiLineEdit::edit(TextPos from, TextPos to, std::u16string_view text) {
    from = store_.clamp(from);
    to = store_.clamp(to);
    if (to < from) std::swap(from, to);
    if (from == to && text.empty()) return;
    const int start = static_cast<int>(store_.offsetOf(from));
    QString removed;
    if (QAccessible::isActive()) removed = toQString(store_.textBetween(from, to));

    TextPos after;
    const LineChange change = store_.replace(from, to, text, &after);
    // Comes right after the store's change: applyChange() reads the new lines and makes views_
    // match, so that viewChanged() finds the two alike.
    applyChange(change, text);
    // Set directly, as select() would call history_.breakMerging() after each typed character.
    cursor_ = anchor_ = after;
    wantedX_ = -1;
    viewChanged();
    ensureCursorVisible();
    // Each edit moves the caret, also where setCaret is not called: typed text and Backspace.
    if (QAccessible::isActive()) {
        announceTextChange(start, removed, toQString(withLineFeeds(text)));
        announceCaret();
    }
    // From here on a slot may edit again. text can be a view into a step of history_, as in
    // undo(), so it must not be read past this point.
    emit textChanged();
    emit cursorPositionChanged();
}

// Brings views_ back to one entry per line of the store, which already holds the new text. Cheap
// cases reuse what a view has measured; anything else is built anew.
void MultiLineEdit::applyChange(const LineChange& change, std::u16string_view inserted) {
    const std::size_t line = change.firstLine;
    const auto at = views_.begin() + static_cast<std::ptrdiff_t>(line);
    const bool lineBreakOnly = inserted == u"\n" || inserted == u"\r\n" || inserted == u"\r";
    const LineMetrics* metrics = views_[line].metrics();
    if (change.inPlace()) {
        views_[line].update(store_.line(line), shaping(line), change.column, change.removedUnits,
                            change.insertedUnits);
    } else if (change.removedLines == 1 && change.insertedLines == 2 && change.removedUnits == 0 &&
               lineBreakOnly && metrics) {
        // Enter inside a long line: its chunks are shared out, not cut again.
        ShapedLine tail = views_[line].splitOff(change.column, store_.line(line),
                                                store_.line(line + 1), shaping(line));
        views_.insert(at + 1, std::move(tail));
    } else if (change.removedLines == 2 && change.insertedLines == 1 && inserted.empty() &&
               metrics && views_[line + 1].metrics() && change.column == metrics->length() &&
               views_[line + 1].metrics()->length() ==
                   change.removedUnits - change.column + store_.line(line).size() - change.column) {
        views_[line].join(std::move(views_[line + 1]), store_.line(line), shaping(line));
        views_.erase(at + 1);
    } else {
        views_.erase(at, at + static_cast<std::ptrdiff_t>(change.removedLines));
        std::vector<ShapedLine> made;
        for (std::size_t i = 0; i < change.insertedLines; ++i) {
            made.emplace_back(store_.line(line + i), shaping(line + i));
        }
        // Counted from begin() again, as the erase left at invalid. One insert for all new views
        // shifts those behind them once.
        views_.insert(views_.begin() + static_cast<std::ptrdiff_t>(line),
                      std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    }
}
// ---- caret ------------------------------------------------------------------------------------

void MultiLineEdit::setCaret(TextPos place, bool keepAnchor) {
    select(keepAnchor ? anchor_ : place, place);
}

void MultiLineEdit::select(TextPos newAnchor, TextPos place) {
    place = store_.clamp(place);
    const bool hadSelection = hasSelection();
    const TextPos oldCursor = cursor_;
    const TextPos oldAnchor = anchor_;
    cursor_ = place;
    anchor_ = store_.clamp(newAnchor);
    // A caret or anchor that really moved ends the merging of edits into one undo step; a call
    // that changes nothing does not.
    if (cursor_ != oldCursor || anchor_ != oldAnchor) history_.breakMerging();
    restartBlinking();
    ensureCursorVisible();
    viewport()->update();
    if (cursor_ != oldCursor) {
        emit cursorPositionChanged();
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent moved(this, position());
            QAccessible::updateAccessibility(&moved);
        }
    }
    // hadSelection counts too, so that losing a selection is told; a bare caret that moves with
    // none before or after is not.
    if ((hadSelection || hasSelection()) && (cursor_ != oldCursor || anchor_ != oldAnchor)) {
        emit selectionChanged();
        if (QAccessible::isActive()) {
            QAccessibleTextSelectionEvent selected(this, std::min(anchor(), position()),
                                                   std::max(anchor(), position()));
            QAccessible::updateAccessibility(&selected);
        }
    }
    updateMicroFocus();
}

TextPos MultiLineEdit::nextGrapheme(TextPos place) const {
    const std::u16string& line = store_.line(place.line);
    if (place.column >= line.size()) {
        // The break counts as one step: from the end of a line to column 0 of the next. At the end
        // of the text place comes back unchanged.
        return place.line + 1 < store_.lineCount() ? TextPos{place.line + 1, 0} : place;
    }
    return {place.line, nextGraphemeIn(line, place.column)};
}

TextPos MultiLineEdit::previousGrapheme(TextPos place) const {
    if (place.column == 0) {
        return place.line > 0 ? TextPos{place.line - 1, store_.line(place.line - 1).size()} : place;
    }
    return {place.line, previousGraphemeIn(store_.line(place.line), place.column)};
}

// Word moves as in a QPlainTextEdit: to the start of the next word, or of this or the last.
TextPos MultiLineEdit::nextWord(TextPos place) const {
    const std::u16string& line = store_.line(place.line);
    if (place.column >= line.size()) return nextGrapheme(place);
    std::size_t column = place.column;
    while (column < line.size() && isWordUnit(line[column])) ++column;
    while (column < line.size() && !isWordUnit(line[column])) ++column;
    // In "foo bar" column 1 goes to 3, then over the space to 4. With no word left the move ends
    // at the line's end, not in the next line. The loops go unit by unit, so clamp() keeps the
    // result out of a surrogate pair.
    return store_.clamp({place.line, column});
}

TextPos MultiLineEdit::previousWord(TextPos place) const {
    const std::u16string& line = store_.line(place.line);
    if (place.column == 0) return previousGrapheme(place);
    // Skips the gap first, then the word: in "foo bar" column 5 goes to 4, and 4 goes over the
    // space to 0.
    std::size_t column = place.column;
    while (column > 0 && !isWordUnit(line[column - 1])) --column;
    while (column > 0 && isWordUnit(line[column - 1])) --column;
    return store_.clamp({place.line, column});
}

TextPos MultiLineEdit::moved(TextPos place, QTextCursor::MoveOperation operation) {
    const bool vertical = operation == QTextCursor::Up || operation == QTextCursor::Down;
    if (!vertical) wantedX_ = -1;
    switch (operation) {
        case QTextCursor::Start:
            return {};
        case QTextCursor::End:
            return store_.end();
        case QTextCursor::StartOfLine:
        case QTextCursor::StartOfBlock:
            return {place.line, 0};
        case QTextCursor::EndOfLine:
        case QTextCursor::EndOfBlock:
            return {place.line, store_.line(place.line).size()};
        case QTextCursor::NextCharacter:
            return nextGrapheme(place);
        case QTextCursor::PreviousCharacter:
            return previousGrapheme(place);
        case QTextCursor::Right:
            // Left and Right mean the screen: where text runs right to left, going right is going
            // back in the text.
            return isRightToLeft(place.line) ? previousGrapheme(place) : nextGrapheme(place);
        case QTextCursor::Left:
            return isRightToLeft(place.line) ? nextGrapheme(place) : previousGrapheme(place);
        case QTextCursor::NextWord:
        case QTextCursor::WordRight:
            return nextWord(place);
        case QTextCursor::PreviousWord:
        case QTextCursor::WordLeft:
            return previousWord(place);
        case QTextCursor::Up:
        case QTextCursor::Down: {
            const bool up = operation == QTextCursor::Up;
            if (up ? place.line == 0 : place.line + 1 >= store_.lineCount()) return place;
            // Kept over a run of vertical moves: a caret at x 200 that passes through a short line
            // still aims at 200 on the next long one.
            if (wantedX_ < 0) wantedX_ = xOfColumn(place);
            const std::size_t line = up ? place.line - 1 : place.line + 1;
            return store_.clamp({line, columnAtX(line, wantedX_)});
        }
        default:
            return place;
    }
}

void MultiLineEdit::moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode) {
    const bool keep = mode == QTextCursor::KeepAnchor;
    if (!keep && hasSelection() &&
        (operation == QTextCursor::Left || operation == QTextCursor::Right)) {
        // An arrow first collapses the selection to the side it points to.
        const TextPos low = std::min(cursor_, anchor_);
        const TextPos high = std::max(cursor_, anchor_);
        // For a selection from column 2 to 5, Right puts the caret at 5 and Left at 2; on a
        // right-to-left line the unequal test swaps them.
        const bool forwards = (operation == QTextCursor::Right) != isRightToLeft(cursor_.line);
        setCaret(forwards ? high : low, false);
        return;
    }
    const double keptX = wantedX_;
    const TextPos target = moved(cursor_, operation);
    setCaret(target, keep);
    if (operation == QTextCursor::Up || operation == QTextCursor::Down) {
        // On the first vertical move keptX is -1 and the x that moved() just took stays; later
        // ones put the earlier x back, whatever setCaret() led to in between.
        wantedX_ = keptX >= 0 ? keptX : wantedX_;
    }
}
}  // namespace lurrin
