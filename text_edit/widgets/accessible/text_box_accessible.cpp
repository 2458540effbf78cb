/*
 * Answers Qt's accessibility queries for the multi-line and single-line edit boxes. A shared base
 * works out selections, text units and attribute runs from a few virtual calls, and each box's
 * subclass answers those from its own text. Offsets are counted over the whole text, with a line
 * break taking one. Edits and selections go back through the box's own functions, so nothing is
 * cached here. A factory, installed once, picks the subclass by class name.
 */
#include "text_edit/widgets/accessible/text_box_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <string_view>

#include "text_edit/widgets/multi_line/multi_line_edit.h"
#include "text_edit/widgets/single_line/single_line_edit.h"
#include "text_edit/widgets/text_steps.h"
#include "window_kit/qt_text.h"

namespace lurrin {

namespace {

// Sentences and paragraphs are read as whole lines, the text between two line breaks, so no
// sentence is looked for inside a line.
bool isLineLike(QAccessible::TextBoundaryType type) {
    return type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary ||
           type == QAccessible::SentenceBoundary;
}

// The font of a run, in the words a QPlainTextEdit uses for it.
QString fontAttributes(const QFont& font) {
    // All four values go into one arg() call, which fills the places in a single pass: a font
    // family with a % sign in its name can't take in a later value.
    return QStringLiteral(
               "font-family:\"%1\";font-size:%2pt;font-weight:%3;font-style:%4;"
               "text-position:baseline;text-align:left;")
        .arg(font.family(), QString::number(font.pointSizeF()),
             font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"),
             font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
}

// What every box answers alike; each box says how its text is held.
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit TextBoxAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    // The casts matter: with several base classes each interface sits at its own address in the
    // object, and a void pointer can't be adjusted afterwards.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    // The value is the box's whole text; names, descriptions and the other kinds stay with Qt's
    // widget implementation.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return wholeText();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        return s;
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // There is at most one selection, at index 0. Another index, or a caret without a
        // selection, leaves both ends at 0.
        if (index != 0 || anchorOffset() == cursorOffset()) return;
        *start = std::min(anchorOffset(), cursorOffset());
        *end = std::max(anchorOffset(), cursorOffset());
    }
    int selectionCount() const override { return anchorOffset() != cursorOffset() ? 1 : 0; }
    // With room for one selection, adding one replaces the one that is there.
    void addSelection(int start, int end) override { select(start, end); }
    void removeSelection(int index) override {
        // Collapses the selection onto the caret: the text stays and the caret doesn't move.
        if (index == 0) select(cursorOffset(), cursorOffset());
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) select(start, end);
    }
    int cursorPosition() const override { return cursorOffset(); }
    void setCursorPosition(int position) override { select(position, position); }
    QString text(int start, int end) const override {
        // Negative offsets are raised to 0 here, since the boxes cast them to an unsigned type,
        // where they would become huge.
        return textBetween(std::max(0, start), std::max(0, end));
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        int s = 0;
        int e = 0;
        // Finds the unit at the offset first, then asks for the one that holds the position just
        // before its start. In "ab\ncd" at offset 4 the line starts at 3, and offset 2, the break,
        // belongs to "ab", so the answer is 0 to 2.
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
        // A line's range stops before its line break, which still belongs to it: the next
        // line starts after the break.
        const int next = isLineLike(type) ? e + 1 : e;
        // In "ab\ncd" the line at offset 1 ends at 2, so the next starts at 3. The last line ends
        // at 5, and 6 lies past the count of 5: nothing follows. A word or character range that
        // doesn't end past the offset gives no step forward either.
        if (next > characterCount() || (!isLineLike(type) && e <= offset)) {
            *start = *end = characterCount();
            return {};
        }
        return textAtOffset(next, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        const int count = characterCount();
        // An offset at the very end is allowed, as the caret can stand there; the line lookup
        // below relies on an offset within the text.
        offset = std::clamp(offset, 0, count);
        if (type == QAccessible::NoBoundary) {
            *start = 0;
            *end = count;
            return wholeText();
        }
        int lineStart = 0;
        // The view points into the box's own text, so it is good only until that text changes.
        const std::u16string_view line = lineAround(offset, &lineStart);
        const auto column = static_cast<std::size_t>(offset - lineStart);
        if (isLineLike(type)) {
            *start = lineStart;
            *end = lineStart + static_cast<int>(line.size());
            return toQString(line);
        }
        // Characters and words: boundaries found in a window around the offset.
        const std::size_t from = column - std::min(column, kBoundaryWindow);
        // Both ends are held inside the line, so near its start or end the window is just shorter.
        // The finder examines the string it is given, so the window keeps the cost of a query from
        // growing with a very long line.
        const std::size_t to = std::min(line.size(), column + kBoundaryWindow);
        const QString window = sliceOf(line, from, to);
        QTextBoundaryFinder finder(type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
                                                                     : QTextBoundaryFinder::Word,
                                   window);
        finder.setPosition(static_cast<qsizetype>(column - from));
        qsizetype before = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
        // Set again because toPreviousBoundary() may have moved the finder; the next boundary has
        // to be sought from the offset itself.
        finder.setPosition(static_cast<qsizetype>(column - from));
        qsizetype after = finder.toNextBoundary();
        // The finder answers -1 when it has no boundary on that side, and the window's edge then
        // stands in. For "one two" starting at 10, a word query at offset 15 has column 5 and,
        // with the whole line in the window, boundaries 4 and 7, giving 14 to 17.
        if (before < 0) before = 0;
        if (after < 0) after = window.size();
        *start = lineStart + static_cast<int>(from) + static_cast<int>(before);
        *end = lineStart + static_cast<int>(from) + static_cast<int>(after);
        return window.mid(before, after - before);
    }
    // One run a line and one for each line break, as a QPlainTextEdit gives them: a screen
    // reader that reads by runs reads a run only up to its end, so an empty run loses the
    // character at the offset.
    QString attributes(int offset, int* start, int* end) const override {
        const int count = characterCount();
        offset = std::clamp(offset, 0, count);
        int lineStart = 0;
        const int lineEnd = static_cast<int>(lineAround(offset, &lineStart).size()) + lineStart;
        // In "ab\ncd" offset 1 gives 0 to 2, offset 2 the break's own run, 2 to 3. At offset 5,
        // the end of the text, no break follows, so the last line's run, 3 to 5, is given.
        if (offset == lineEnd && lineEnd < count) {
            *start = lineEnd;
            *end = lineEnd + 1;
        } else {
            *start = lineStart;
            *end = lineEnd;
        }
        // The box's one font serves for every run, so the runs differ in range but not in
        // attributes.
        return fontAttributes(widget()->font());
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    // Insertion replaces an empty range and deletion puts in an empty text, so each box needs only
    // replaceText() for all three edits.
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }

protected:
    virtual QString wholeText() const = 0;
    virtual QString textBetween(int start, int end) const = 0;
    // The line that holds `offset`, and where it starts.
    virtual std::u16string_view lineAround(int offset, int* lineStart) const = 0;
    // The anchor may lie on either side of the cursor; callers that need a range sort the two.
    virtual int anchorOffset() const = 0;
    virtual int cursorOffset() const = 0;
    virtual void select(int anchor, int position) = 0;
};

class MultiLineEditAccessible : public TextBoxAccessible {
public:
    explicit MultiLineEditAccessible(MultiLineEdit* box) : TextBoxAccessible(box) {}

    QAccessible::State state() const override {
        QAccessible::State s = TextBoxAccessible::state();
        s.multiLine = true;
        return s;
    }
    QRect characterRect(int offset) const override {
        const QRect r = box()->characterRect(offset);
        // The box gives the rectangle in its viewport's coordinates, while accessibility works in
        // screen coordinates. offsetAtPoint() maps the other way, so both must use the viewport.
        return QRect(box()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int characterCount() const override { return static_cast<int>(box()->lines().length()); }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->offsetAt(box()->viewport()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        // The range is brought into view by selecting it, so it takes the place of the user's
        // selection.
        box()->setSelection(start, end);
        box()->ensureCursorVisible();
    }
    void replaceText(int start, int end, const QString& text) override {
        box()->replaceText(start, end, text);
    }

protected:
    QString wholeText() const override { return box()->toPlainText(); }
    QString textBetween(int start, int end) const override {
        const LineStore& lines = box()->lines();
        // The store works in lines and columns, so both offsets are turned into places first.
        return toQString(lines.textBetween(lines.placeAt(static_cast<std::size_t>(start)),
                                           lines.placeAt(static_cast<std::size_t>(end))));
    }
    std::u16string_view lineAround(int offset, int* lineStart) const override {
        const LineStore& lines = box()->lines();
        // The line's start follows from the column: offset 4 in "ab\ncd" is column 1 of the second
        // line, so that line starts at 3.
        const TextPos place = lines.placeAt(static_cast<std::size_t>(offset));
        *lineStart = offset - static_cast<int>(place.column);
        return lines.line(place.line);
    }
    int anchorOffset() const override { return box()->anchor(); }
    int cursorOffset() const override { return box()->position(); }
    void select(int anchor, int position) override { box()->setSelection(anchor, position); }

private:
    // The cast holds because the constructor takes nothing but a MultiLineEdit.
    MultiLineEdit* box() const { return static_cast<MultiLineEdit*>(widget()); }
};

class SingleLineEditAccessible : public TextBoxAccessible {
public:
    explicit SingleLineEditAccessible(SingleLineEdit* box) : TextBoxAccessible(box) {}

    QRect characterRect(int offset) const override {
        const QRect r = box()->characterRect(offset);
        // This box is mapped directly, with no viewport between it and its text.
        return QRect(box()->mapToGlobal(r.topLeft()), r.size());
    }
    int characterCount() const override { return static_cast<int>(box()->textView().size()); }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->offsetAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override { box()->selectOffsets(start, end); }
    void replaceText(int start, int end, const QString& text) override {
        box()->replaceText(start, end, text);
    }

protected:
    QString wholeText() const override { return box()->text(); }
    QString textBetween(int start, int end) const override {
        const std::u16string_view text = box()->textView();
        // The ends may come in either order and are cut to the text's length: 8 and 2 in a text of
        // 5 give 2 to 5.
        const auto from = std::min(static_cast<std::size_t>(std::min(start, end)), text.size());
        const auto to = std::min(static_cast<std::size_t>(std::max(start, end)), text.size());
        return sliceOf(text, from, to);
    }
    // The whole text is the one line, so every offset falls in it and columns equal offsets.
    std::u16string_view lineAround(int /*offset*/, int* lineStart) const override {
        *lineStart = 0;
        return box()->textView();
    }
    int anchorOffset() const override { return box()->anchorPosition(); }
    int cursorOffset() const override { return box()->cursorPosition(); }
    void select(int anchor, int position) override { box()->selectOffsets(anchor, position); }

private:
    SingleLineEdit* box() const { return static_cast<SingleLineEdit*>(widget()); }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    // A null pointer means that this factory has no answer, and Qt goes on to look elsewhere.
    if (!object || !object->isWidgetType()) return nullptr;
    // The name is the full one from the meta-object, namespace included; renaming the class or
    // moving it to another namespace without changing this string would lose the interface. The
    // cast below rests on this match.
    if (className == QLatin1String("lurrin::MultiLineEdit")) {
        return new MultiLineEditAccessible(static_cast<MultiLineEdit*>(object));
    }
    if (className == QLatin1String("lurrin::SingleLineEdit")) {
        return new SingleLineEditAccessible(static_cast<SingleLineEdit*>(object));
    }
    return nullptr;
}

}  // namespace

void installTextBoxAccessibility() {
    // The static's initialiser runs on the first call alone, also when threads race to it, so
    // later calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace lurrin
