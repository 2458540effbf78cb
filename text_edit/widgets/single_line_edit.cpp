/*
 * Keeps a one-line box's text as UTF-16 with a caret, an anchor and an undo history, and keeps the
 * shaped line in step with it. Edits pass through replace, which snaps and limits them and records
 * an undo step, and then through edit, which changes text, view and caret and sends the signals.
 * Undo and redo call edit directly, so they record nothing, while setText bypasses both and clears
 * the history. Caret and selection moves end in select. Signals go out once text, view and caret
 * agree again, because a slot may call back in.
 */
#include "text_edit/widgets/single_line_edit.h"

#include "text_edit/core/single_line_insertion.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QStyle>
#include <algorithm>

#include "text_edit/core/line_store.h"
#include "text_edit/core/single_line_insertion.h"
#include "text_edit/widgets/text_box_accessible.h"
#include "text_edit/widgets/text_steps.h"
#include "window_kit/qt_text.h"

// The box's text, selection and undo; how it is drawn and scrolled is in
// single_line_edit_view.cpp, how it answers keys, the mouse and the focus in
// single_line_edit_input.cpp.

namespace lurrin {

namespace {

// A buffer this much larger than its text is given back, so that deleting a long text frees it.
constexpr std::size_t kShrinkFrom = std::size_t{1} << 20;

}  // namespace

SingleLineEdit::SingleLineEdit(QWidget* parent) : QWidget(parent) {
    installTextBoxAccessibility();
    // As a QLineEdit sets itself up.
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    setAttribute(Qt::WA_KeyCompression);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_MacShowFocusRect);
    resetLayout();
}

SingleLineEdit::~SingleLineEdit() = default;

// ---- text ------------------------------------------------------------------------------------

QString SingleLineEdit::text() const {
    return toQString(text_);
}

// Text equal to the old one still clears the history, drops the preedit and moves the caret to the
// end; only textChanged and its accessibility event depend on a difference. textEdited is not
// emitted.
void SingleLineEdit::setText(const QString& text) {
    preedit_ = {};
    const QString cut = text.left(maxLength_);
    const bool changed = QStringView(cut) != QStringView(text_.data(), qsizetype(text_.size()));
    QString removed;
    // Copied only while accessibility is active, as a long text makes the copy costly, and taken
    // now because text_ is about to be overwritten.
    if (changed && QAccessible::isActive()) removed = toQString(text_);
    const std::size_t oldCursor = cursor_;
    const bool hadSelection = hasSelectedText();
    // Moved in, so that the old text's buffer is freed at once; a text short enough to live in
    // the string itself is copied into the old buffer instead, which would keep it.
    text_ = toU16(cut);
    text_.shrink_to_fit();
    history_.clear();
    view_ = ShapedLine(text_, shaping());
    cursor_ = anchor_ = text_.size();
    update();
    updateMicroFocus();
    if (changed) {
        if (QAccessible::isActive()) {
            QAccessibleTextUpdateEvent event(this, 0, removed, cut);
            event.setCursorPosition(cursorPosition());
            QAccessible::updateAccessibility(&event);
        }
        emit textChanged();
    }
    if (hadSelection) emit selectionChanged();
    if (cursor_ != oldCursor) {
        emit cursorPositionChanged(static_cast<int>(oldCursor), cursorPosition());
    }
}

void SingleLineEdit::clear() {
    setText(QString());
}

void SingleLineEdit::setMaxLength(int length) {
    // Clamped because a negative length would make QString::left return the whole text and would
    // turn huge when cast to std::size_t. Text over the new limit is cut through setText, which
    // also costs the undo history.
    maxLength_ = std::max(0, length);
    if (text_.size() > static_cast<std::size_t>(maxLength_)) setText(text());
}

void SingleLineEdit::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void SingleLineEdit::setTextMargins(const QMargins& margins) {
    textMargins_ = margins;
    updateGeometry();
    update();
}

QString SingleLineEdit::selectedText() const {
    return sliceOf(text_, std::min(anchor_, cursor_), std::max(anchor_, cursor_));
}

int SingleLineEdit::selectionStart() const {
    return hasSelectedText() ? static_cast<int>(std::min(anchor_, cursor_)) : -1;
}

int SingleLineEdit::selectionLength() const {
    return static_cast<int>(std::max(anchor_, cursor_) - std::min(anchor_, cursor_));
}

void SingleLineEdit::setCursorPosition(int position) {
    setCaret(static_cast<std::size_t>(std::max(0, position)), false);
}

// A negative length selects backwards: start 8 and length -3 put the anchor at 8 and the caret at
// 5.
void SingleLineEdit::setSelection(int start, int length) {
    selectOffsets(start, start + length);
}

void SingleLineEdit::selectOffsets(int anchor, int position) {
    select(static_cast<std::size_t>(std::max(0, anchor)),
           static_cast<std::size_t>(std::max(0, position)));
}

void SingleLineEdit::selectAll() {
    select(0, text_.size());
}

void SingleLineEdit::deselect() {
    setCaret(cursor_, false);
}

void SingleLineEdit::insert(const QString& text) {
    insertAtCaret(toU16(text), EditKind::Separate);
}

void SingleLineEdit::replaceText(int start, int end, const QString& text) {
    replace(static_cast<std::size_t>(std::max(0, start)),
            static_cast<std::size_t>(std::max(0, end)), toU16(text), EditKind::Separate);
}

void SingleLineEdit::selectionToClipboard(QClipboard::Mode mode) const {
    if (!hasSelectedText()) return;
    QGuiApplication::clipboard()->setText(selectedText(), mode);
}

void SingleLineEdit::copy() const {
    selectionToClipboard(QClipboard::Clipboard);
}

void SingleLineEdit::cut() {
    // Without a selection del would go on to delete what follows the caret, so cut stops here.
    // copy has to run before del takes the selection away.
    if (!hasSelectedText()) return;
    copy();
    del();
}

void SingleLineEdit::paste() {
    const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    // An empty clipboard still goes through when there is a selection, which is then replaced by
    // nothing.
    if (!pasted.isEmpty() || hasSelectedText()) insertAtCaret(toU16(pasted), EditKind::Separate);
}

void SingleLineEdit::del() {
    if (hasSelectedText()) return insertAtCaret(u"", EditKind::Separate);
    replace(cursor_, nextGraphemeIn(text_, cursor_), u"", EditKind::DeleteForward);
}

void SingleLineEdit::backspace() {
    if (hasSelectedText()) return insertAtCaret(u"", EditKind::DeleteBackward);
    // One code point at a time, as a QLineEdit does, so a letter keeps its marks.
    replace(previousCodePoint(text_, cursor_), cursor_, u"", EditKind::DeleteBackward);
}

void SingleLineEdit::undo() {
    const EditStep* step = history_.undo();
    if (!step) return;
    // Copied first: a slot on textChanged may edit again and drop the step.
    const TextSelection before = step->before;
    // If "ab" was inserted at 3 over "xyz", undo puts "xyz" back over 3 to 5, and redo puts "ab"
    // over 3 to 6. edit leaves the caret after the restored text, so the earlier selection is set
    // afterwards.
    edit(step->at, step->insertedEnd(), step->removed, true);
    selectOffsets(static_cast<int>(before.anchor), static_cast<int>(before.position));
}

void SingleLineEdit::redo() {
    const EditStep* step = history_.redo();
    if (!step) return;
    edit(step->at, step->at + step->removed.size(), step->inserted, true);
}

void SingleLineEdit::replace(std::size_t from, std::size_t to, std::u16string_view text,
                             EditKind kind, bool edited) {
    from = snapToCodePoint(text_, from);
    to = snapToCodePoint(text_, to);
    if (to < from) std::swap(from, to);
    // As a Windows single-line edit box takes it: the first line, and what fits under the
    // length limit, never half a character.
    const std::size_t room = static_cast<std::size_t>(maxLength_) - (text_.size() - (to - from));
    text = text.substr(0, singleLineInsertionLength(text, room));
    if (from == to && text.empty()) return;
    // Recorded before edit runs, while text_ still holds the removed part and anchor_ and cursor_
    // the old selection.
    history_.record(kind, from, text_.substr(from, to - from), std::u16string(text),
                    {anchor_, cursor_});
    edit(from, to, text, edited);
}

// `text` must not point into text_: reserve can move that buffer, and `text` is read again after
// it. Offsets are clamped to the text, and a `to` before `from` counts as an empty range.
void SingleLineEdit::edit(std::size_t from, std::size_t to, std::u16string_view text, bool edited) {
    from = std::min(from, text_.size());
    to = std::min(std::max(from, to), text_.size());
    if (from == to && text.empty()) return;
    QString removed;
    if (QAccessible::isActive()) removed = sliceOf(text_, from, to);
    const std::size_t oldCursor = cursor_;
    const bool hadSelection = hasSelectedText();

    const std::size_t size = text_.size() - (to - from) + text.size();
    // Grown by a sixteenth rather than doubled: a key typed after a 10 MiB paste would
    // otherwise hold 40 MB for 20.
    if (size > text_.capacity()) text_.reserve(size + size / 16);
    text_.replace(from, to - from, text);
    // Less than a quarter in use gives the buffer back: a capacity of 4194304 units shrinks once
    // the text is below 1048576. Buffers under kShrinkFrom are left as they are.
    if (text_.capacity() >= kShrinkFrom && text_.size() < text_.capacity() / 4) {
        text_.shrink_to_fit();
    }
    // The view patches its chunks from the new text and the sizes of the old and new spans, so
    // this has to follow the change to text_ and use the clamped offsets.
    view_.update(text_, shaping(), from, to - from, text.size());
    cursor_ = anchor_ = from + text.size();
    if (edited) edited_ = true;
    restartBlinking();
    update();
    updateMicroFocus();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, static_cast<int>(from), removed, toQString(text));
        event.setCursorPosition(cursorPosition());
        QAccessible::updateAccessibility(&event);
    }
    emit textChanged();
    if (edited) emit textEdited();
    if (hadSelection) {
        emit selectionChanged();
        updateCursorVisibility();
    }
    if (cursor_ != oldCursor) {
        emit cursorPositionChanged(static_cast<int>(oldCursor), cursorPosition());
    }
}

// ---- caret ------------------------------------------------------------------------------------

void SingleLineEdit::setCaret(std::size_t position, bool keepAnchor) {
    select(keepAnchor ? anchor_ : position, position);
}

void SingleLineEdit::select(std::size_t anchor, std::size_t position) {
    const bool hadSelection = hasSelectedText();
    const std::size_t oldCursor = cursor_;
    const std::size_t oldAnchor = anchor_;
    cursor_ = snapToCodePoint(text_, position);
    anchor_ = snapToCodePoint(text_, anchor);
    const bool moved = cursor_ != oldCursor || anchor_ != oldAnchor;
    // Typing after a caret move then starts a new undo step instead of extending the last one.
    if (moved) history_.breakMerging();
    restartBlinking();
    update();
    if (cursor_ != oldCursor) {
        emit cursorPositionChanged(static_cast<int>(oldCursor), cursorPosition());
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent event(this, cursorPosition());
            QAccessible::updateAccessibility(&event);
        }
    }
    // Deselecting at the caret moves the anchor alone: from anchor 2 and caret 5 to both at 5,
    // cursorPositionChanged stays silent but selectionChanged is sent. A caret move with no
    // selection before or after sends just the former.
    if ((hadSelection || hasSelectedText()) && moved) {
        emit selectionChanged();
        updateCursorVisibility();
        if (QAccessible::isActive()) {
            QAccessibleTextSelectionEvent event(this, static_cast<int>(std::min(anchor_, cursor_)),
                                                static_cast<int>(std::max(anchor_, cursor_)));
            event.setCursorPosition(cursorPosition());
            QAccessible::updateAccessibility(&event);
        }
    }
    updateMicroFocus();
}

}  // namespace lurrin
