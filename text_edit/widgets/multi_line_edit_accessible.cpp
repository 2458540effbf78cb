/*
 * Answers Qt's accessibility queries by translating them into calls on the box. A factory picked
 * by class name makes one adapter for a widget, and the adapter keeps no text, caret or selection
 * of its own, so each answer reflects the box at that moment. Reads turn an offset into a line and
 * column through the box's LineStore, while edits and selection changes go through the box's own
 * methods. Offsets count UTF-16 units over the whole text, and points are converted between screen
 * and viewport coordinates on the way.
 */
#include "text_edit/widgets/multi_line_edit_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "text_edit/widgets/multi_line_edit.h"
#include "text_edit/widgets/multi_line_edit_detail.h"
#include "window_kit/qt_text.h"

namespace lurrin {

using namespace multi_line_edit_detail;

namespace {

class MultiLineEditAccessible : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit MultiLineEditAccessible(MultiLineEdit* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    MultiLineEdit* box() const { return static_cast<MultiLineEdit*>(widget()); }

    // Each cast picks out the matching base of this object before the pointer becomes void*. With
    // several bases their addresses differ, so returning plain this would hand the caller a
    // pointer to the wrong part.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return box()->toPlainText();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // The box has at most one selection, so only index 0 can name one; otherwise both ends
        // stay 0. The ends are put in order because the anchor may follow the caret: anchor 7 and
        // caret 3 give 3 and 7.
        if (index != 0 || !box()->hasSelection()) return;
        *start = std::min(box()->anchor(), box()->position());
        *end = std::max(box()->anchor(), box()->position());
    }
    int selectionCount() const override { return box()->hasSelection() ? 1 : 0; }
    // With room for a single selection, adding one replaces what was selected; start becomes the
    // anchor and end the caret.
    void addSelection(int start, int end) override { box()->setSelection(start, end); }
    void removeSelection(int index) override {
        // Brings the anchor to the caret, so the selection goes while the caret stays where it is.
        if (index == 0) box()->setPosition(box()->position());
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) box()->setSelection(start, end);
    }
    int cursorPosition() const override { return box()->position(); }
    void setCursorPosition(int position) override { box()->setPosition(position); }
    QString text(int start, int end) const override {
        const LineStore& lines = box()->lines();
        // Negative offsets become 0 before the conversion, since -1 as a size_t would be a huge
        // offset.
        const auto from = static_cast<std::size_t>(std::max(0, start));
        const auto to = static_cast<std::size_t>(std::max(0, end));
        return toQString(lines.textBetween(lines.placeAt(from), lines.placeAt(to)));
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        int s = 0;
        int e = 0;
        // Finds the unit around the offset first, then asks for the unit holding the position just
        // before its start. For words in "foo bar", offset 5 lies in 4..7, so the answer is the
        // space at 3..4.
        textAtOffset(offset, type, &s, &e);
        if (s <= 0) {
            *start = *end = 0;
            return {};
        }
        return textAtOffset(s - 1, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        int s = 0;
        int e = 0;
        textAtOffset(offset, type, &s, &e);
        if (e >= characterCount() || e <= offset) {
            *start = *end = characterCount();
            return {};
        }
        return textAtOffset(e, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        const LineStore& lines = box()->lines();
        const int count = characterCount();
        offset = std::clamp(offset, 0, count);
        if (type == QAccessible::NoBoundary) {
            *start = 0;
            *end = count;
            return box()->toPlainText();
        }
        const TextPos place = lines.placeAt(static_cast<std::size_t>(offset));
        const std::u16string& line = lines.line(place.line);
        // Taking the column off the offset gives the line's start in the whole text, to which
        // positions found within the line are added below.
        const int lineStart = offset - static_cast<int>(place.column);
        // Sentences are not looked for: a sentence or paragraph is the whole line, and its end
        // leaves out the line break.
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary ||
            type == QAccessible::SentenceBoundary) {
            *start = lineStart;
            *end = lineStart + static_cast<int>(line.size());
            return toQString(line);
        }
        // Characters and words: boundaries found in a window around the offset.
        const std::size_t from = place.column - std::min(place.column, kBoundaryWindow);
        // The window keeps the search short on a very long line; a unit reaching past it is cut at
        // its edge.
        const std::size_t to = std::min(line.size(), place.column + kBoundaryWindow);
        const QString window = sliceOf(line, from, to);
        QTextBoundaryFinder finder(type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
                                                                     : QTextBoundaryFinder::Word,
                                   window);
        finder.setPosition(static_cast<qsizetype>(place.column - from));
        qsizetype before = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
        // The search backwards may have moved the finder, so it returns to the offset before
        // looking forwards. In "foo bar" at column 5 the two searches give 4 and 7, hence "bar".
        finder.setPosition(static_cast<qsizetype>(place.column - from));
        qsizetype after = finder.toNextBoundary();
        if (before < 0) before = 0;
        if (after < 0) after = window.size();
        *start = lineStart + static_cast<int>(from) + static_cast<int>(before);
        *end = lineStart + static_cast<int>(from) + static_cast<int>(after);
        return window.mid(before, after - before);
    }
    QRect characterRect(int offset) const override {
        const QRect r = box()->characterRect(offset);
        return QRect(box()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int characterCount() const override { return static_cast<int>(box()->lines().length()); }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->offsetAt(box()->viewport()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        // Selecting the range leaves the caret at its end, and that is the place scrolled into
        // view.
        box()->setSelection(start, end);
        box()->ensureCursorVisible();
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { box()->replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override {
        box()->replaceText(offset, offset, text);
    }
    void replaceText(int start, int end, const QString& text) override {
        box()->replaceText(start, end, text);
    }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    // Qt tries the names of an object's base classes as well, so a subclass of the box is matched
    // too. The name check is what makes the downcast valid; Qt's accessibility cache owns the
    // adapter returned.
    if (className == QLatin1String("lurrin::MultiLineEdit") && object && object->isWidgetType()) {
        return new MultiLineEditAccessible(static_cast<MultiLineEdit*>(object));
    }
    return nullptr;
}

}  // namespace

void installMultiLineEditAccessible() {
    // The initializer of a local static runs on the first call only, so later boxes add no further
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace lurrin
