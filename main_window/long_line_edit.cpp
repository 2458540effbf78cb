/*
 * Shows and edits plain text in which single lines may be very long, without shaping such a line
 * as a whole. store_ holds the text, history_ the undo steps, and views_ one entry for each line
 * in the same order: a short line gets a full QTextLayout, a long one LineMetrics, whose chunk
 * widths are estimates until the chunks come near the screen. Typing goes through replace, which
 * records a step, and then edit, which changes the store, lets applyChange mend views_ and
 * refreshes the view; undo and redo call edit directly. Painting, hit testing and caret geometry
 * share the shaped pieces in slices_.
 */
#include "main_window/long_line_edit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

#include "app/qt_text.h"

namespace lurrin {

namespace {

// QTextDocument's own margin, so that the text stands where a QPlainTextEdit puts it.
constexpr double kMargin = 4;
// Chunks shaped beyond each side of the screen, so that a word or a right-to-left run that
// crosses the edge is shaped with its neighbours.
constexpr std::size_t kMarginChunks = 1;
// Text looked at on each side of the caret to find grapheme and word boundaries.
constexpr std::size_t kBoundaryWindow = 64;
// When this many slices are kept, sliceLayout drops the oldest to make room for a new one.
constexpr std::size_t kSlicesKept = 8;
// A slice is only part of its line, so it is laid out against this width and not the viewport's.
constexpr double kUnboundedWidth = 1e6;

// start must not lie beyond the end of the line, or substr throws; an end beyond it is cut to the
// line.
QString sliceOf(const std::u16string& line, std::size_t start, std::size_t end) {
    return toQString(std::u16string_view(line).substr(start, end - start));
}

// Looks at one UTF-16 unit at a time. Half a pair cannot be classed by itself, so surrogates count
// as part of a word: a word move then does not stop inside a pair, and an emoji joins the word
// next to it.
bool isWordUnit(char16_t unit) {
    const QChar c(unit);
    return c.isLetterOrNumber() || c.isMark() || unit == u'_' || QChar::isSurrogate(unit);
}

}  // namespace

// ---- accessibility ------------------------------------------------------------------------

class LongLineEditAccessible : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface {
public:
    // Presents the box to assistive tools as editable text. They speak in offsets into the whole
    // text, while the box works with a line and a column, so the methods translate through the
    // LineStore and leave the changes to the box.
    explicit LongLineEditAccessible(LongLineEdit* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    // The constructor takes nothing but a LongLineEdit, which makes this cast valid.
    LongLineEdit* box() const { return static_cast<LongLineEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Each interface is a separate base with its own address inside the object, so the cast
        // has to happen before the pointer becomes a void*.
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
        // There is at most one selection, with index 0; for another index the empty range 0 to 0
        // stands. The ends are sorted because the caret may lie before the anchor.
        if (index != 0 || !box()->hasSelection()) return;
        *start = std::min(box()->anchor(), box()->position());
        *end = std::max(box()->anchor(), box()->position());
    }
    int selectionCount() const override { return box()->hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { box()->setSelection(start, end); }
    void removeSelection(int index) override {
        if (index == 0) box()->setPosition(box()->position());
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) box()->setSelection(start, end);
    }
    int cursorPosition() const override { return box()->position(); }
    void setCursorPosition(int position) override { box()->setPosition(position); }
    QString text(int start, int end) const override {
        const LineStore& lines = box()->lines();
        // A negative offset is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned number.
        const auto from = static_cast<std::size_t>(std::max(0, start));
        const auto to = static_cast<std::size_t>(std::max(0, end));
        return toQString(lines.textBetween(lines.placeAt(from), lines.placeAt(to)));
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        int s = 0;
        int e = 0;
        // Finds the unit around the offset first, then asks again for the position just before its
        // start. For lines in "ab\ncd", offset 4 gives a line starting at 3; offset 2 is the end
        // of the first line, so "ab" with 0 to 2 is returned.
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
        // The line's own offset follows from the column, without adding up the lines before it.
        const int lineStart = offset - static_cast<int>(place.column);
        // Lines are not wrapped and sentences are not looked for, so these three kinds all give
        // the whole line.
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary ||
            type == QAccessible::SentenceBoundary) {
            *start = lineStart;
            *end = lineStart + static_cast<int>(line.size());
            return toQString(line);
        }
        // Characters and words: boundaries found in a window around the offset.
        const std::size_t from = place.column - std::min(place.column, kBoundaryWindow);
        // Keeps the cost independent of the line's length: column 100 of a line of 1000 units
        // gives the window 36 to 164, with the finder at 64. A word that runs beyond the window is
        // reported as far as the window goes.
        const std::size_t to = std::min(line.size(), place.column + kBoundaryWindow);
        const QString window = sliceOf(line, from, to);
        QTextBoundaryFinder finder(type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
                                                                     : QTextBoundaryFinder::Word,
                                   window);
        finder.setPosition(static_cast<qsizetype>(place.column - from));
        // An offset already on a boundary starts its unit there; stepping back would give the unit
        // before it.
        qsizetype before = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
        finder.setPosition(static_cast<qsizetype>(place.column - from));
        qsizetype after = finder.toNextBoundary();
        // The finder gives -1 when it finds no further boundary; the edge of the window then
        // stands in.
        if (before < 0) before = 0;
        if (after < 0) after = window.size();
        *start = lineStart + static_cast<int>(from) + static_cast<int>(before);
        *end = lineStart + static_cast<int>(from) + static_cast<int>(after);
        return window.mid(before, after - before);
    }
    QRect characterRect(int offset) const override {
        // The box answers in viewport coordinates and assistive tools expect screen coordinates.
        // offsetAtPoint goes the other way.
        const QRect r = box()->characterRect(offset);
        return QRect(box()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int characterCount() const override { return static_cast<int>(box()->lines().length()); }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->offsetAt(box()->viewport()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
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
    // An insertion is the replacement of an empty range, so it is recorded for undo like the other
    // edits.
    void insertText(int offset, const QString& text) override {
        box()->replaceText(offset, offset, text);
    }
    void replaceText(int start, int end, const QString& text) override {
        box()->replaceText(start, end, text);
    }
};

namespace {

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    // The class name has to match in full, with its namespace. For other objects the null result
    // lets Qt go on to its other factories.
    if (className == QLatin1String("lurrin::LongLineEdit") && object && object->isWidgetType()) {
        return new LongLineEditAccessible(static_cast<LongLineEdit*>(object));
    }
    return nullptr;
}

}  // namespace

// ---- the box ------------------------------------------------------------------------------

LongLineEdit::LongLineEdit(QWidget* parent) : QAbstractScrollArea(parent) {
    // A local static is initialised once, so the factory is installed with the first box and not
    // again for later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)factoryInstalled;

    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Lets Qt merge quick key presses into one event, whose text may then hold several characters;
    // keyPressEvent inserts that text as a whole.
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhMultiLine);
    // The horizontal bar counts pixels and the vertical one counts lines, which is why their steps
    // differ so much.
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(1);
    // Creates advances_ and the entries of views_, which the geometry methods use without checking
    // for them.
    resetViews();
}

LongLineEdit::~LongLineEdit() = default;

void LongLineEdit::resetViews() {
    // Builds again what depends on the font or on the whole text. Widths measured in another font
    // cannot be mended, so the advance cache, the slices and the entries of views_ are all
    // replaced.
    const QFont shown = font();
    const QFontMetricsF metrics(shown, viewport());
    // The metrics are captured by value, because the cache goes on calling this function after
    // resetViews has returned.
    advances_ = std::make_unique<AdvanceCache>([metrics](char32_t codePoint) {
        return metrics.horizontalAdvance(QString::fromUcs4(&codePoint, 1));
    });
    // An empty line is laid out just for its height with leading. Long lines use that height, so
    // they need no shaping to be placed.
    QTextLayout empty(QString(), shown, viewport());
    empty.beginLayout();
    QTextLine line = empty.createLine();
    line.setLeadingIncluded(true);
    empty.endLayout();
    baseLineHeight_ = line.height();
    slices_.clear();
    views_.clear();
    // Comes after the new advances_, since a long line's metrics are built from it.
    for (std::size_t i = 0; i < store_.lineCount(); ++i) views_.push_back(makeView(i));
}

void LongLineEdit::dropLayouts() {
    slices_.clear();
    // The whole layouts were given the viewport's width, which a resize changes. The chunk widths
    // in metrics do not depend on it and stay.
    for (LineView& view : views_) view.whole.reset();
}

LongLineEdit::LineView LongLineEdit::makeView(std::size_t line) {
    LineView view;
    // A short line starts with an empty entry; wholeLayout fills it when the line is first needed,
    // so loading a text does not shape its lines.
    if (isLong(line)) {
        view.metrics = std::make_unique<LineMetrics>(store_.line(line), *advances_,
                                                     QTextOption().tabStopDistance());
    }
    return view;
}

void LongLineEdit::refreshView(std::size_t line) {
    LineView& view = views_[line];
    view.whole.reset();
    // After an edit a line may have changed kind. One that became short loses its metrics, and one
    // that became long gets new ones. Metrics of a line that is still long are kept as they are,
    // so they must have been updated before this call.
    if (!isLong(line)) {
        view.metrics.reset();
    } else if (!view.metrics) {
        view = makeView(line);
    }
}

std::unique_ptr<QTextLayout> LongLineEdit::makeLayout(std::size_t line, std::size_t start,
                                                      std::size_t end, bool whole) const {
    auto layout =
        std::make_unique<QTextLayout>(sliceOf(store_.line(line), start, end), font(), viewport());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    if (!whole) {
        // A slice starts wherever the screen does: it must neither guess its own direction
        // nor be aligned to the right.
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    }
    layout->setTextOption(option);
    // Keeps the shaping result inside the layout, which is drawn and measured many times before it
    // is dropped.
    layout->setCacheEnabled(true);
    // The text being composed is not in store_; it is slipped into the layout that holds the
    // caret. With the caret at column 5000 and a slice from 4900, it goes in at position 100.
    if (!preedit_.isEmpty() && cursor_.line == line && cursor_.column >= start &&
        cursor_.column <= end) {
        layout->setPreeditArea(static_cast<int>(cursor_.column - start), preedit_);
        QList<QTextLayout::FormatRange> formats;
        for (const QInputMethodEvent::Attribute& a : preeditAttributes_) {
            // Other kinds of attribute carry no formatting. The starts count from the composed
            // text, so the caret's place in the slice is added to them below.
            if (a.type != QInputMethodEvent::TextFormat) continue;
            const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (!format.isValid()) continue;
            formats.append({static_cast<int>(cursor_.column - start) + a.start, a.length, format});
        }
        layout->setFormats(formats);
    }
    layout->beginLayout();
    // One QTextLine is enough, as NoWrap keeps the whole text on it; callers rely on lineAt(0).
    QTextLine textLine = layout->createLine();
    textLine.setLeadingIncluded(true);
    // As QPlainTextDocumentLayout does: the viewport less both margins.
    textLine.setLineWidth(whole ? viewport()->width() - 2 * kMargin : kUnboundedWidth);
    textLine.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

QTextLayout* LongLineEdit::wholeLayout(std::size_t line) const {
    const LineView& view = views_[line];
    // The layout is a cache filled on demand from const geometry methods, hence the cast. The
    // pointer stays good until the entry is reset or replaced by an edit, a resize or a font
    // change.
    if (!view.whole) {
        const_cast<LineView&>(view).whole = makeLayout(line, 0, store_.line(line).size(), true);
    }
    return view.whole.get();
}

QTextLayout* LongLineEdit::sliceLayout(std::size_t line, const LineMetrics::Slice& slice) const {
    // A slice is known by its line and both ends. The text is not compared, so an edit has to
    // clear slices_, as applyChange does.
    for (SliceLayout& kept : slices_) {
        if (kept.line == line && kept.start == slice.start && kept.end == slice.end) {
            return kept.layout.get();
        }
    }
    // The returned pointer is good until slices_ is cleared or its entry becomes the oldest and is
    // dropped here, so callers use it at once and do not store it.
    if (slices_.size() >= kSlicesKept) slices_.erase(slices_.begin());
    slices_.push_back(
        {line, slice.start, slice.end, makeLayout(line, slice.start, slice.end, false)});
    return slices_.back().layout.get();
}

double LongLineEdit::chunkWidth(std::size_t line, std::size_t chunk) const {
    const LineMetrics& metrics = *views_[line].metrics;
    const std::size_t start = metrics.chunkStart(chunk);
    // The chunk is shaped alone and thrown away after measuring, so measuring many chunks does not
    // push the slices on screen out of slices_. The line must be a long one, with metrics.
    const std::unique_ptr<QTextLayout> layout =
        makeLayout(line, start, start + metrics.chunk(chunk).length, false);
    return layout->lineAt(0).naturalTextWidth();
}

// ---- geometry ------------------------------------------------------------------------------

double LongLineEdit::visibleLeft() const {
    // Text coordinates start at 0 where the first character stands, a margin inside the viewport.
    // Unscrolled, the left edge is therefore -4, and with a viewport 600 wide the right edge is
    // 596.
    return horizontalScrollBar()->value() - kMargin;
}
double LongLineEdit::visibleRight() const {
    return visibleLeft() + viewport()->width();
}

double LongLineEdit::lineWidth(std::size_t line) const {
    const LineView& view = views_[line];
    // Takes the best width at hand and shapes nothing: chunk widths, then a layout that already
    // exists, then an estimate. The scroll bars ask for this for every line, so it has to stay
    // cheap.
    if (view.metrics) return view.metrics->width();
    if (view.whole) return view.whole->lineAt(0).naturalTextWidth();
    return advances_->estimate(store_.line(line));
}

double LongLineEdit::lineHeight(std::size_t line) const {
    // A long line gets the plain height without being shaped. A short one may be taller, when some
    // of its characters come from another font, and asking for its height creates its layout.
    if (views_[line].metrics) return baseLineHeight_;
    return wholeLayout(line)->lineAt(0).height();
}

// The top line sits a margin down only while the view is scrolled to the top, as in a
// QPlainTextEdit, which scrolls by whole lines.
double LongLineEdit::lineTop(std::size_t line) const {
    const auto top = static_cast<std::size_t>(verticalScrollBar()->value());
    double y = top == 0 ? kMargin : 0;
    for (std::size_t i = top; i < line && i < store_.lineCount(); ++i) y += lineHeight(i);
    for (std::size_t i = line; i < top; ++i) y -= lineHeight(i);
    return y;
}

std::size_t LongLineEdit::lineAtY(double y) const {
    const auto top = static_cast<std::size_t>(verticalScrollBar()->value());
    double bottom = top == 0 ? kMargin : 0;
    std::size_t line = std::min(top, store_.lineCount() - 1);
    if (y < bottom) {
        while (line > 0 && y < bottom) bottom -= lineHeight(--line);
        return line;
    }
    for (; line < store_.lineCount(); ++line) {
        bottom += lineHeight(line);
        if (y < bottom) return line;
    }
    // A point below the text belongs to the last line, so a click in the empty space still finds a
    // place.
    return store_.lineCount() - 1;
}

int LongLineEdit::visibleLineCount() const {
    // At least 1, so that a page key still moves the caret in a very low box.
    return std::max(1, static_cast<int>((viewport()->height() - kMargin) / baseLineHeight_));
}

bool LongLineEdit::isRightToLeft(std::size_t line) const {
    // The slices of a long line are laid out from left to right, so the arrow keys treat such a
    // line the same way.
    if (views_[line].metrics) return false;
    return toQString(store_.line(line)).isRightToLeft();
}

double LongLineEdit::xOfColumn(TextPos place) const {
    const std::size_t column = place.column;
    const LineView& view = views_[place.line];
    if (!view.metrics) {
        int at = static_cast<int>(column);
        // Composed text sits at the caret's column, and the caret is shown behind it. Other places
        // are left as they are.
        if (!preedit_.isEmpty() && place == cursor_) at += static_cast<int>(preedit_.size());
        return wholeLayout(place.line)->lineAt(0).cursorToX(at);
    }
    const LineMetrics& metrics = *view.metrics;
    if (metrics.chunkCount() == 0) return 0;
    const LineMetrics::Slice slice =
        metrics.sliceAt(column, visibleLeft(), visibleRight(), kMarginChunks);
    // An empty slice means that the column lies at a tab. Tabs are not shaped, so the chunk
    // positions give the answer.
    if (slice.firstChunk == slice.endChunk) {
        return metrics.tabColumnX(slice.firstChunk, column);
    }
    int at = static_cast<int>(column - slice.start);
    if (!preedit_.isEmpty() && place == cursor_) at += static_cast<int>(preedit_.size());
    // The layout knows only its slice: for column 5000 in a slice that starts at column 4900 and x
    // 35000, the result is 35000 plus the layout's x for position 100.
    return slice.x + sliceLayout(place.line, slice)->lineAt(0).cursorToX(at);
}

std::size_t LongLineEdit::columnAtX(std::size_t line, double x) const {
    const LineView& view = views_[line];
    if (!view.metrics) {
        // xToCursor may give a negative value, which must not reach the unsigned column.
        return static_cast<std::size_t>(std::max(0, wholeLayout(line)->lineAt(0).xToCursor(x)));
    }
    const LineMetrics& metrics = *view.metrics;
    if (metrics.chunkCount() == 0) return 0;
    const std::size_t k = metrics.chunkAtX(x);
    const std::size_t start = metrics.chunkStart(k);
    if (metrics.chunk(k).tab) {
        // The nearer edge of the tab wins: for a tab from x 100 to 140, x 125 lies beyond the
        // middle at 120 and gives the column after it.
        return x > (metrics.chunkX(k) + metrics.chunkX(k + 1)) / 2 ? start + 1 : start;
    }
    const LineMetrics::Slice slice =
        metrics.sliceAt(start, visibleLeft(), visibleRight(), kMarginChunks);
    const int at = sliceLayout(line, slice)->lineAt(0).xToCursor(x - slice.x);
    return slice.start + static_cast<std::size_t>(std::max(0, at));
}

TextPos LongLineEdit::placeAt(const QPoint& point) const {
    const std::size_t line = lineAtY(point.y());
    // Turns a viewport x into a text x: point 50 with the bar at 200 gives 50 + 200 - 4 = 246.
    // Points outside the viewport are allowed, as dragging uses them.
    const double x = point.x() + horizontalScrollBar()->value() - kMargin;
    return store_.clamp({line, columnAtX(line, x)});
}

QRect LongLineEdit::cursorRect() const {
    const double x = xOfColumn(cursor_) + kMargin - horizontalScrollBar()->value();
    const double y = lineTop(cursor_.line);
    return QRectF(x, y, 1, lineHeight(cursor_.line)).toAlignedRect();
}

QRect LongLineEdit::characterRect(int offset) const {
    const TextPos place = store_.placeAt(static_cast<std::size_t>(std::max(0, offset)));
    const TextPos next =
        store_.clamp({place.line, nextCodePoint(store_.line(place.line), place.column)});
    const double left = xOfColumn(place) + kMargin - horizontalScrollBar()->value();
    const double right = xOfColumn(next) + kMargin - horizontalScrollBar()->value();
    // In right-to-left text the next character lies to the left, so the smaller x is taken as the
    // left edge and the width is made positive.
    return QRectF(std::min(left, right), lineTop(place.line), std::abs(right - left),
                  lineHeight(place.line))
        .toAlignedRect();
}

int LongLineEdit::offsetAt(const QPoint& viewportPoint) const {
    return static_cast<int>(store_.offsetOf(placeAt(viewportPoint)));
}

// ---- text ------------------------------------------------------------------------------------

void LongLineEdit::setPlainText(const QString& text) {
    preedit_.clear();
    // Read before the history is cleared, so that announceHistory can tell what has changed.
    const bool couldUndo = history_.canUndo();
    const bool couldRedo = history_.canRedo();
    store_.setText(toU16(text));
    history_.clear();
    // Has to follow setText, as it makes one entry for each line now in the store.
    resetViews();
    // Reset before the scroll bars move: scrolling measures the view and would otherwise work with
    // a caret from the old text.
    cursor_ = anchor_ = {};
    wantedX_ = -1;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewChanged();
    // The signals come last, so a listener finds text, caret and view already in step.
    emit textChanged();
    emit cursorPositionChanged();
    announceHistory(couldUndo, couldRedo);
}

QString LongLineEdit::toPlainText() const {
    return toQString(store_.text());
}

void LongLineEdit::clear() {
    setPlainText(QString());
}

QString LongLineEdit::selectedText() const {
    return toQString(store_.textBetween(anchor_, cursor_));
}

int LongLineEdit::position() const {
    return static_cast<int>(store_.offsetOf(cursor_));
}
int LongLineEdit::anchor() const {
    return static_cast<int>(store_.offsetOf(anchor_));
}

void LongLineEdit::setSelection(int anchorOffset, int positionOffset) {
    // The anchor is set directly and setCursor is told to keep it. A position before the anchor is
    // allowed and leaves the caret at the front of the selection.
    anchor_ = store_.placeAt(static_cast<std::size_t>(std::max(0, anchorOffset)));
    setCursor(store_.placeAt(static_cast<std::size_t>(std::max(0, positionOffset))), true);
}

void LongLineEdit::selectAll() {
    anchor_ = {};
    setCursor(store_.end(), true);
}

void LongLineEdit::replaceText(int start, int end, const QString& text) {
    const TextPos from = store_.placeAt(static_cast<std::size_t>(std::max(0, start)));
    const TextPos to = store_.placeAt(static_cast<std::size_t>(std::max(0, end)));
    replace(from, to, toU16(text), EditKind::Separate);
}

void LongLineEdit::insertPlainText(const QString& text) {
    insert(toU16(text), EditKind::Separate);
}

void LongLineEdit::deleteSelection() {
    insert(u"", EditKind::Separate);
}

void LongLineEdit::selectionToClipboard(QClipboard::Mode mode) const {
    // Without a selection the clipboard keeps what it holds.
    if (!hasSelection()) return;
    QGuiApplication::clipboard()->setText(selectedText(), mode);
}

void LongLineEdit::copy() const {
    selectionToClipboard(QClipboard::Clipboard);
}

void LongLineEdit::cut() {
    if (!hasSelection()) return;
    copy();
    deleteSelection();
}

void LongLineEdit::paste() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime && mime->hasText()) insertPlainText(mime->text());
}

void LongLineEdit::undo() {
    const bool couldUndo = history_.canUndo();
    const bool couldRedo = history_.canRedo();
    const EditStep* step = history_.undo();
    if (!step) return;
    // Copied first: a slot on textChanged may edit again and drop the step.
    const TextSelection before = step->before;
    // Swaps the inserted text back for the removed one. If "b" in "abc" was replaced by "XY", the
    // step starts at 1 and units 1 to 3 become "b" again. It calls edit and not replace, so
    // undoing records no new step.
    edit(store_.placeAt(step->at), store_.placeAt(step->insertedEnd()), step->removed);
    // edit leaves the caret behind the restored text, so the selection from before the step is put
    // back afterwards.
    setSelection(static_cast<int>(before.anchor), static_cast<int>(before.position));
    announceHistory(couldUndo, couldRedo);
}

void LongLineEdit::redo() {
    const bool couldUndo = history_.canUndo();
    const bool couldRedo = history_.canRedo();
    const EditStep* step = history_.redo();
    if (!step) return;
    // The mirror of undo: the removed text is back in the store at the step's offset, and its
    // length tells how much to replace.
    edit(store_.placeAt(step->at), store_.placeAt(step->at + step->removed.size()), step->inserted);
    announceHistory(couldUndo, couldRedo);
}

void LongLineEdit::announceHistory(bool couldUndo, bool couldRedo) {
    // The callers pass the state from before their change, so a signal goes out only when the
    // availability has really flipped.
    if (history_.canUndo() != couldUndo) emit undoAvailable(history_.canUndo());
    if (history_.canRedo() != couldRedo) emit redoAvailable(history_.canRedo());
}

void LongLineEdit::replace(TextPos from, TextPos to, std::u16string_view text, EditKind kind) {
    from = store_.clamp(from);
    to = store_.clamp(to);
    // Callers may give the two ends in either order, as keyPressEvent does with the anchor and the
    // caret.
    if (to < from) std::swap(from, to);
    // A change without effect leaves no undo step and sends no signals, for example Backspace at
    // the very start.
    if (from == to && text.empty()) return;
    const bool couldUndo = history_.canUndo();
    const bool couldRedo = history_.canRedo();
    // Only the touched text is kept, with its breaks as the store will hold them, so that the
    // step's offsets stay true.
    history_.record(kind, store_.offsetOf(from), store_.textBetween(from, to), withLineFeeds(text),
                    {store_.offsetOf(anchor_), store_.offsetOf(cursor_)});
    // Must follow record, which takes the old text, the offsets and the selection from the store
    // before they change.
    edit(from, to, text);
    announceHistory(couldUndo, couldRedo);
}

void LongLineEdit::edit(TextPos from, TextPos to, std::u16string_view text) {
    // Clamped and sorted here as well, because undo and redo come straight to edit.
    from = store_.clamp(from);
    to = store_.clamp(to);
    if (to < from) std::swap(from, to);
    if (from == to && text.empty()) return;
    // Offset and removed text are taken while the store still has the old text. The text is copied
    // only if an assistive tool is listening.
    const int start = static_cast<int>(store_.offsetOf(from));
    QString removed;
    if (QAccessible::isActive()) removed = toQString(store_.textBetween(from, to));

    TextPos after;
    const LineChange change = store_.replace(from, to, text, &after);
    // Brings views_ in step with the store straight away; the geometry calls below index views_ by
    // line.
    applyChange(change, text);
    cursor_ = anchor_ = after;
    wantedX_ = -1;
    // Comes before ensureCursorVisible: the scroll ranges must cover the new text first, or a
    // scroll bar would cut the value it is given.
    viewChanged();
    ensureCursorVisible();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent update(this, start, removed, toQString(text));
        QAccessible::updateAccessibility(&update);
    }
    // A slot may start another edit from here, so nothing in this method relies on the state after
    // the signals.
    emit textChanged();
    emit cursorPositionChanged();
}

void LongLineEdit::applyChange(const LineChange& change, std::u16string_view inserted) {
    // The slices are keyed by line and column, and an edit may shift both.
    slices_.clear();
    const std::size_t line = change.firstLine;
    const auto at = views_.begin() + static_cast<std::ptrdiff_t>(line);
    const bool lineBreakOnly = inserted == u"\n" || inserted == u"\r\n" || inserted == u"\r";
    if (change.inPlace()) {
        LineView& view = views_[line];
        if (view.metrics && isLong(line)) {
            // Updates the chunks around the change instead of building the line's metrics anew,
            // which keeps typing in a long line quick. refreshView then finds them up to date and
            // keeps them.
            view.metrics->update(store_.line(line), change.column, change.removedUnits,
                                 change.insertedUnits, *advances_);
        }
        refreshView(line);
    } else if (change.removedLines == 1 && change.insertedLines == 2 && change.removedUnits == 0 &&
               lineBreakOnly && views_[line].metrics) {
        // Enter inside a long line: its chunks are shared out, not cut again.
        LineMetrics tail = views_[line].metrics->splitOff(change.column, store_.line(line),
                                                          store_.line(line + 1), *advances_);
        // The part behind the break moves into an entry of its own, right after the first. Either
        // half may now be short, so both are refreshed.
        LineView next;
        next.metrics = std::make_unique<LineMetrics>(std::move(tail));
        views_.insert(at + 1, std::move(next));
        refreshView(line);
        refreshView(line + 1);
    } else if (change.removedLines == 2 && change.insertedLines == 1 && inserted.empty() &&
               views_[line].metrics && views_[line + 1].metrics &&
               change.column == views_[line].metrics->length() &&
               views_[line + 1].metrics->length() ==
                   change.removedUnits - change.column + store_.line(line).size() - change.column) {
        // Two long lines become one: the second line's chunks move into the first entry, and only
        // then is the emptied entry removed.
        views_[line].metrics->join(std::move(*views_[line + 1].metrics), store_.line(line),
                                   *advances_);
        views_.erase(at + 1);
        refreshView(line);
    } else {
        // The general case takes out the entries of the old lines and makes new ones from the
        // store, which already holds the new text. Pasting text with two breaks into one line
        // takes out one entry and puts in three.
        views_.erase(at, at + static_cast<std::ptrdiff_t>(change.removedLines));
        std::vector<LineView> made;
        for (std::size_t i = 0; i < change.insertedLines; ++i) made.push_back(makeView(line + i));
        views_.insert(views_.begin() + static_cast<std::ptrdiff_t>(line),
                      std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    }
}

// ---- caret ------------------------------------------------------------------------------------

void LongLineEdit::setCursor(TextPos place, bool keepAnchor) {
    place = store_.clamp(place);
    const bool hadSelection = hasSelection();
    const TextPos oldCursor = cursor_;
    const TextPos oldAnchor = anchor_;
    cursor_ = place;
    if (!keepAnchor) anchor_ = place;
    // A caret move ends the run of typing, so what is typed next becomes an undo step of its own.
    // edit sets the caret itself without coming here, so typing in a row may go on merging.
    if (cursor_ != oldCursor || anchor_ != oldAnchor) history_.breakMerging();
    // Starts a fresh blink with the caret shown, so it stays visible while it moves.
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
    // Also true when a selection has just been given up, so that listeners learn of its end.
    if ((hadSelection || hasSelection()) && (cursor_ != oldCursor || anchor_ != oldAnchor)) {
        emit selectionChanged();
        if (QAccessible::isActive()) {
            QAccessibleTextSelectionEvent selected(this, std::min(anchor(), position()),
                                                   std::max(anchor(), position()));
            QAccessible::updateAccessibility(&selected);
        }
    }
    // Tells the input method where the caret is now, so that its window can follow.
    updateMicroFocus();
}

TextPos LongLineEdit::nextGrapheme(TextPos place) const {
    const std::u16string& line = store_.line(place.line);
    // The line break counts as one step: from the end of a line to the start of the next. At the
    // end of the text the place stays as it is.
    if (place.column >= line.size()) {
        return place.line + 1 < store_.lineCount() ? TextPos{place.line + 1, 0} : place;
    }
    const std::size_t end = std::min(line.size(), place.column + kBoundaryWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, sliceOf(line, place.column, end));
    const qsizetype next = finder.toNextBoundary();
    // If the finder gives nothing usable, the move still goes on by one code point and does not
    // get stuck.
    if (next <= 0) return {place.line, nextCodePoint(line, place.column)};
    return {place.line, place.column + static_cast<std::size_t>(next)};
}

TextPos LongLineEdit::previousGrapheme(TextPos place) const {
    const std::u16string& line = store_.line(place.line);
    if (place.column == 0) {
        return place.line > 0 ? TextPos{place.line - 1, store_.line(place.line - 1).size()} : place;
    }
    const std::size_t start = place.column - std::min(place.column, kBoundaryWindow);
    // The window ends at the place itself. From column 100 it covers 36 to 100, and a boundary
    // found at 63 gives column 99.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, sliceOf(line, start, place.column));
    finder.toEnd();
    const qsizetype previous = finder.toPreviousBoundary();
    // A boundary that does not lie before the place would leave the caret standing, so the step
    // falls back to one code point.
    if (previous < 0 || start + static_cast<std::size_t>(previous) >= place.column) {
        return {place.line, previousCodePoint(line, place.column)};
    }
    return {place.line, start + static_cast<std::size_t>(previous)};
}

// Word moves as in a QPlainTextEdit: to the start of the next word, or of this or the last.
TextPos LongLineEdit::nextWord(TextPos place) const {
    const std::u16string& line = store_.line(place.line);
    if (place.column >= line.size()) return nextGrapheme(place);
    // Skips the rest of the word and then the gap: from column 1 of "one, two" it stops at 3, then
    // at 5, where the next word starts.
    std::size_t column = place.column;
    while (column < line.size() && isWordUnit(line[column])) ++column;
    while (column < line.size() && !isWordUnit(line[column])) ++column;
    return store_.clamp({place.line, column});
}

TextPos LongLineEdit::previousWord(TextPos place) const {
    const std::u16string& line = store_.line(place.line);
    if (place.column == 0) return previousGrapheme(place);
    // The same two steps backwards: from column 5 of "one, two" it passes the gap to 3, then the
    // word to 0.
    std::size_t column = place.column;
    while (column > 0 && !isWordUnit(line[column - 1])) --column;
    while (column > 0 && isWordUnit(line[column - 1])) --column;
    return store_.clamp({place.line, column});
}

TextPos LongLineEdit::moved(TextPos place, QTextCursor::MoveOperation operation) {
    const bool vertical = operation == QTextCursor::Up || operation == QTextCursor::Down;
    // wantedX_ is the x that Up and Down aim for, and -1 means none. A move of another kind
    // forgets it.
    if (!vertical) wantedX_ = -1;
    switch (operation) {
        case QTextCursor::Start:
            return {};
        case QTextCursor::End:
            return store_.end();
        case QTextCursor::StartOfLine:
        // Lines are not wrapped, so a line and a block are the same here.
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
            // Left and Right follow the screen and not the text, so in a right-to-left line they
            // trade places.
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
            // On the first or last line an Up or Down that would leave the text has no effect.
            if (up ? place.line == 0 : place.line + 1 >= store_.lineCount()) return place;
            if (wantedX_ < 0) wantedX_ = xOfColumn(place);
            const std::size_t line = up ? place.line - 1 : place.line + 1;
            return store_.clamp({line, columnAtX(line, wantedX_)});
        }
        default:
            return place;
    }
}

void LongLineEdit::moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode) {
    const bool keep = mode == QTextCursor::KeepAnchor;
    if (!keep && hasSelection() &&
        (operation == QTextCursor::Left || operation == QTextCursor::Right)) {
        // An arrow first collapses the selection to the side it points to.
        const TextPos low = std::min(cursor_, anchor_);
        const TextPos high = std::max(cursor_, anchor_);
        // Right leads to the later end in left-to-right text and to the earlier end in
        // right-to-left text.
        const bool forwards = (operation == QTextCursor::Right) != isRightToLeft(cursor_.line);
        setCursor(forwards ? high : low, false);
        return;
    }
    // Taken before the move, because a listener on the signals of setCursor may reset wantedX_. In
    // a run of vertical steps the value is put back afterwards.
    const double keptX = wantedX_;
    const TextPos target = moved(cursor_, operation);
    setCursor(target, keep);
    if (operation == QTextCursor::Up || operation == QTextCursor::Down) {
        wantedX_ = keptX >= 0 ? keptX : wantedX_;
    }
}

void LongLineEdit::ensureCursorVisible() {
    // Without entries in views_ the heights and positions below cannot be asked for.
    if (store_.lineCount() == 0 || views_.empty()) return;
    QScrollBar* vbar = verticalScrollBar();
    const auto line = static_cast<int>(cursor_.line);
    if (line < vbar->value()) {
        vbar->setValue(line);
    } else if (lineTop(cursor_.line) + lineHeight(cursor_.line) > viewport()->height()) {
        vbar->setValue(line - visibleLineCount() + 1);
    }
    const QRect visible = viewport()->rect();
    // Read after the vertical scroll, which may measure new chunks and so shift the caret
    // sideways.
    const QRect caret = cursorRect();
    if (caret.left() < visible.left() || caret.right() > visible.right()) {
        // Centred, as a QPlainTextEdit does it.
        QScrollBar* hbar = horizontalScrollBar();
        // With the bar at 0, a viewport 600 wide and the caret at 700, the bar goes to 400 and the
        // caret lands at 300, in the middle.
        hbar->setValue(caret.center().x() + hbar->value() - visible.width() / 2);
    }
}

void LongLineEdit::restartBlinking() {
    // The flash time covers a full cycle, so the timer runs at half of it: 1000 ms toggles the
    // caret every 500 ms. A time below 2 means no blinking, and the caret then stays on while the
    // box has the focus.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    cursorOn_ = hasFocus();
    if (hasFocus() && flash >= 2) {
        blinkTimer_.start(flash / 2, this);
    } else {
        blinkTimer_.stop();
    }
}

// ---- view --------------------------------------------------------------------------------------

// Shapes the chunks about to be seen and records their true widths. A change in a chunk left of
// the screen would push what is on it sideways, so the view follows by as much.
void LongLineEdit::measureVisible() {
    if (views_.empty()) return;
    const std::size_t first =
        std::min(static_cast<std::size_t>(verticalScrollBar()->value()), store_.lineCount() - 1);
    // True widths may move other chunks into view, so the work is repeated until nothing changes,
    // but at most three times. Chunks not reached by then keep their estimates until a later call.
    for (int round = 0; round < 3; ++round) {
        double shift = 0;
        bool changed = false;
        const double left = visibleLeft();
        double y = lineTop(first);
        for (std::size_t line = first; line < store_.lineCount() && y < viewport()->height();
             ++line) {
            y += lineHeight(line);
            LineMetrics* metrics = views_[line].metrics.get();
            if (!metrics) continue;
            for (const LineMetrics::Slice& slice :
                 metrics->slicesIn(left, visibleRight(), kMarginChunks)) {
                for (std::size_t k = slice.firstChunk; k < slice.endChunk; ++k) {
                    if (metrics->chunk(k).exact) continue;
                    // Asked before the new width is set, since that moves the chunk's right edge.
                    const bool leftOfScreen = metrics->chunkX(k + 1) <= left;
                    const double growth = metrics->setExactWidth(k, chunkWidth(line, k));
                    if (growth != 0) changed = true;
                    // One line decides how far the view follows; the top long line is enough.
                    if (leftOfScreen && line == cursor_.line) shift += growth;
                }
            }
        }
        if (!changed) break;
        // The changed widths may lead to slices with other limits. The scroll range is renewed
        // next, so that the shifted value below is not cut off.
        slices_.clear();
        updateScrollBars();
        // If a chunk left of the screen was estimated at 700 and measures 712, the bar moves on by
        // 12 and the text in view stays still.
        if (std::lround(shift) != 0) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                            static_cast<int>(std::lround(shift)));
        }
    }
}

void LongLineEdit::updateScrollBars() {
    if (views_.empty()) return;
    const bool wasAdjusting = adjusting_;
    // Setting a range may change a bar's value and call scrollContentsBy, which then only
    // repaints. The earlier value is restored at the end, because the flag may already be set by a
    // caller.
    adjusting_ = true;
    const int width = viewport()->width();
    double widest = 0;
    for (std::size_t line = 0; line < store_.lineCount(); ++line) {
        widest = std::max(widest, lineWidth(line));
    }
    // As QPlainTextDocumentLayout: never narrower than the viewport.
    const double documentWidth = std::max<double>(width, widest + 2 * kMargin);
    QScrollBar* hbar = horizontalScrollBar();
    // With a viewport 600 wide and a widest line of 1000, the document is 1008 wide and the range
    // ends at 408. If everything fits, the range is 0.
    hbar->setRange(0, static_cast<int>(documentWidth) - width);
    hbar->setPageStep(width);

    // The vertical bar counts lines: the most that fit below the top one, counted from the end.
    const double room = viewport()->height() - kMargin - 1;
    // Counts how many of the last lines fit. With a viewport 100 high there is room for 95; lines
    // of 16 reach 84 after five and 100 after six, so five fit and a text of 20 lines scrolls to
    // 15 at most.
    double y = kMargin;
    int fitting = 0;
    for (std::size_t line = store_.lineCount(); line-- > 0;) {
        y += lineHeight(line);
        if (y > room) break;
        ++fitting;
    }
    QScrollBar* vbar = verticalScrollBar();
    vbar->setRange(0, std::max(0, static_cast<int>(store_.lineCount()) - fitting));
    vbar->setPageStep(fitting);
    adjusting_ = wasAdjusting;
}

void LongLineEdit::viewChanged() {
    // Ranges first, measuring second: measureVisible starts from the scroll positions, which have
    // to be valid for the present text.
    updateScrollBars();
    measureVisible();
    viewport()->update();
    updateMicroFocus();
}

void LongLineEdit::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // Set while the bars are being adjusted from here, so that measuring, which may move them,
    // does not start itself over and over. The distances are not used, as the whole viewport is
    // painted again.
    if (adjusting_) {
        viewport()->update();
        return;
    }
    adjusting_ = true;
    measureVisible();
    adjusting_ = false;
    viewport()->update();
    updateMicroFocus();
}

void LongLineEdit::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Has to happen before viewChanged, which would otherwise take heights from layouts made for
    // the old width.
    dropLayouts();
    viewChanged();
}

void LongLineEdit::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    viewChanged();
}

void LongLineEdit::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        // A new font changes every width, so everything is built again; new colours only need a
        // repaint.
        resetViews();
        viewChanged();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        viewport()->update();
    }
}

QList<QTextLayout::FormatRange> LongLineEdit::selectionRanges(std::size_t line, std::size_t start,
                                                              std::size_t end) const {
    // Gives the selected part of columns start to end as one range counted from start, for the
    // layout that shows this piece. The result is empty if the selection does not touch it.
    QList<QTextLayout::FormatRange> ranges;
    if (!hasSelection()) return ranges;
    const TextPos low = std::min(cursor_, anchor_);
    const TextPos high = std::max(cursor_, anchor_);
    if (line < low.line || line > high.line) return ranges;
    const std::size_t length = store_.line(line).size();
    // A selection that goes on past the line's end takes its break too, one unit more.
    const std::size_t from = line == low.line ? low.column : 0;
    const std::size_t to = line == high.line ? high.column : length + 1;
    const std::size_t clippedFrom = std::max(from, start);
    // Only the piece that reaches the line's end may include the break. For a selection from
    // column 3 of a line of 10 units into a later line, the range starts at 3 and is 8 long, one
    // more than the characters left.
    const std::size_t clippedTo = std::min(to, end == length ? length + 1 : end);
    if (clippedTo <= clippedFrom) return ranges;
    // Without the focus the selection takes the palette's inactive colours; focusOutEvent repaints
    // for that reason.
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(clippedFrom - start);
    range.length = static_cast<int>(clippedTo - clippedFrom);
    range.format.setBackground(palette().brush(group, QPalette::Highlight));
    range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
    ranges.append(range);
    return ranges;
}

void LongLineEdit::paintLine(QPainter& painter, std::size_t line, double y, const QRect& clip) {
    // Where text x 0 falls in the viewport; it turns negative as the view scrolls to the right.
    const double originX = kMargin - horizontalScrollBar()->value();
    const bool caretHere = cursorOn_ && cursor_.line == line;
    const LineView& view = views_[line];
    if (!view.metrics) {
        QTextLayout* layout = wholeLayout(line);
        const QPointF origin(originX, y);
        layout->draw(&painter, origin, selectionRanges(line, 0, store_.line(line).size()), clip);
        if (caretHere || (!preedit_.isEmpty() && cursor_.line == line)) {
            int at = static_cast<int>(cursor_.column);
            // The caret is drawn behind the text being composed, as in xOfColumn.
            if (!preedit_.isEmpty()) at += static_cast<int>(preedit_.size());
            if (caretHere) layout->drawCursor(&painter, origin, at, 1);
        }
        return;
    }
    const LineMetrics& metrics = *view.metrics;
    const double left = visibleLeft();
    const double right = visibleRight();
    // Tabs are not in any slice: only their share of a selection is painted.
    if (hasSelection()) {
        const std::size_t first = metrics.chunkAtX(left);
        const std::size_t last = metrics.chunkAtX(right);
        for (std::size_t k = first; k <= last && k < metrics.chunkCount(); ++k) {
            if (!metrics.chunk(k).tab) continue;
            const std::size_t start = metrics.chunkStart(k);
            // A tab is one unit wide in the text, so a range for that single column tells whether
            // it is selected.
            if (selectionRanges(line, start, start + 1).isEmpty()) continue;
            const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
            painter.fillRect(QRectF(originX + metrics.chunkX(k), y,
                                    metrics.chunkX(k + 1) - metrics.chunkX(k), baseLineHeight_),
                             palette().brush(group, QPalette::Highlight));
        }
    }
    for (const LineMetrics::Slice& slice : metrics.slicesIn(left, right, kMarginChunks)) {
        // The layouts come from the same store as those for caret and mouse, so a slice that was
        // already shaped for them is not shaped again to be drawn.
        QTextLayout* layout = sliceLayout(line, slice);
        layout->draw(&painter, QPointF(originX + slice.x, y),
                     selectionRanges(line, slice.start, slice.end), clip);
    }
    if (caretHere) {
        const LineMetrics::Slice slice =
            metrics.sliceAt(cursor_.column, left, right, kMarginChunks);
        if (slice.firstChunk != slice.endChunk) {
            int at = static_cast<int>(cursor_.column - slice.start);
            if (!preedit_.isEmpty()) at += static_cast<int>(preedit_.size());
            sliceLayout(line, slice)->drawCursor(&painter, QPointF(originX + slice.x, y), at, 1);
        } else {
            // Beside a tab there is no layout to draw the caret, so it is filled in by hand, one
            // pixel wide, in the text colour.
            painter.fillRect(QRectF(originX + xOfColumn(cursor_), y, 1, baseLineHeight_),
                             painter.pen().brush());
        }
    }
}

void LongLineEdit::paintEvent(QPaintEvent* event) {
    if (views_.empty()) return;
    QPainter painter(viewport());
    QRect clip = event->rect();
    // Keeps the right margin clear of a selection, as a QPlainTextEdit does.
    double widest = 0;
    for (std::size_t line = 0; line < store_.lineCount(); ++line) {
        widest = std::max(widest, lineWidth(line));
    }
    const double documentWidth = std::max<double>(viewport()->width(), widest + 2 * kMargin);
    // Unscrolled, with a document as wide as a 600 pixel viewport, painting stops at 600 - 4 + 1 =
    // 597.
    const int maxX =
        static_cast<int>(-horizontalScrollBar()->value() + documentWidth - kMargin + 1);
    clip.setRight(std::min(clip.right(), maxX));
    painter.setClipRect(clip);
    painter.setPen(palette().text().color());

    const std::size_t top =
        std::min(static_cast<std::size_t>(verticalScrollBar()->value()), store_.lineCount() - 1);
    double y = lineTop(top);
    for (std::size_t line = top; line < store_.lineCount(); ++line) {
        const double height = lineHeight(line);
        // Lines outside the damaged area only add their height. This keeps the repaint for a
        // blinking caret small.
        if (y + height >= clip.top() && y <= clip.bottom()) paintLine(painter, line, y, clip);
        y += height;
        if (y > viewport()->height()) break;
    }
}

// ---- input ---------------------------------------------------------------------------------

bool LongLineEdit::handleMoveKey(QKeyEvent* event) {
    // Ties a platform key sequence to a caret move; KeepAnchor turns the same move into a
    // selecting one.
    struct Binding {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation operation;
        QTextCursor::MoveMode mode;
    };
    static const Binding bindings[] = {
        {QKeySequence::MoveToNextChar, QTextCursor::Right, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousChar, QTextCursor::Left, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextChar, QTextCursor::Right, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousChar, QTextCursor::Left, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToNextWord, QTextCursor::WordRight, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextWord, QTextCursor::WordRight, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, QTextCursor::MoveAnchor},
        {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::MoveAnchor},
        {QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfDocument, QTextCursor::End, QTextCursor::MoveAnchor},
        {QKeySequence::SelectStartOfDocument, QTextCursor::Start, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfDocument, QTextCursor::End, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToNextLine, QTextCursor::Down, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousLine, QTextCursor::Up, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextLine, QTextCursor::Down, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousLine, QTextCursor::Up, QTextCursor::KeepAnchor},
    };
    // The first match wins. moveCursor does the work, so the result only tells keyPressEvent that
    // the key is used up.
    for (const Binding& binding : bindings) {
        if (event->matches(binding.key)) {
            moveCursor(binding.operation, binding.mode);
            return true;
        }
    }
    const bool pageDown = event->matches(QKeySequence::MoveToNextPage) ||
                          event->matches(QKeySequence::SelectNextPage);
    const bool pageUp = event->matches(QKeySequence::MoveToPreviousPage) ||
                        event->matches(QKeySequence::SelectPreviousPage);
    if (pageDown || pageUp) {
        const QTextCursor::MoveMode mode = event->matches(QKeySequence::SelectNextPage) ||
                                                   event->matches(QKeySequence::SelectPreviousPage)
                                               ? QTextCursor::KeepAnchor
                                               : QTextCursor::MoveAnchor;
        // A page is a run of single line steps, so it keeps wantedX_ like the arrow keys and stops
        // by itself at the first or last line.
        for (int i = 0; i < visibleLineCount(); ++i) {
            moveCursor(pageDown ? QTextCursor::Down : QTextCursor::Up, mode);
        }
        return true;
    }
    return false;
}

namespace {

// Ctrl+Y redoes everywhere, as it does on Windows, not only where the platform binds it.
bool isRedoKey(const QKeyEvent* event) {
    // Shared by keyPressEvent and event, so that the key claimed from the window's shortcuts is
    // the same one that redoes here. Ctrl+Y must come without further modifiers.
    return event->matches(QKeySequence::Redo) ||
           (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier);
}

}  // namespace

void LongLineEdit::keyPressEvent(QKeyEvent* event) {
    // The branches are tried in order, commands before plain characters. A key that none of them
    // takes is ignored, so that Qt offers it to the parent widget.
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (isRedoKey(event)) {
        redo();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (handleMoveKey(event)) {
    } else if (event->matches(QKeySequence::InsertParagraphSeparator) ||
               event->matches(QKeySequence::InsertLineSeparator)) {
        insert(u"\n", EditKind::Separate);
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        if (hasSelection()) {
            insert(u"", EditKind::DeleteBackward);
        } else if (cursor_.column == 0) {
            // The previous place is the end of the line above, so the break is removed. At the
            // start of the text both places are the same and replace does nothing.
            replace(previousGrapheme(cursor_), cursor_, u"", EditKind::DeleteBackward);
        } else {
            // One code point at a time, as a QPlainTextEdit does, so a letter keeps its marks.
            replace({cursor_.line, previousCodePoint(store_.line(cursor_.line), cursor_.column)},
                    cursor_, u"", EditKind::DeleteBackward);
        }
    } else if (event->matches(QKeySequence::Delete)) {
        // With a selection the range runs from the anchor to the caret. Without one a whole
        // grapheme goes, so a letter is deleted together with its marks, unlike with Backspace.
        replace(hasSelection() ? anchor_ : nextGrapheme(cursor_), cursor_, u"",
                EditKind::DeleteForward);
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        replace(hasSelection() ? anchor_ : previousWord(cursor_), cursor_, u"",
                EditKind::DeleteBackward);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        replace(hasSelection() ? anchor_ : nextWord(cursor_), cursor_, u"",
                EditKind::DeleteForward);
    } else if (event->key() == Qt::Key_Tab && !(event->modifiers() & ~Qt::ShiftModifier)) {
        // Ignored here, Tab is left to the parent and to the moving of the focus.
        if (tabChangesFocus_) {
            event->ignore();
            return;
        }
        insert(u"\t", EditKind::Typing);
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint() &&
               !(event->modifiers() & Qt::ControlModifier)) {
        // Typing is the kind of edit that can merge into one undo step; pasted text and line
        // breaks are recorded as Separate.
        insert(toU16(event->text()), EditKind::Typing);
    } else {
        event->ignore();
        return;
    }
    event->accept();
}

bool LongLineEdit::event(QEvent* event) {
    // Tab and its kin stay in the box unless it hands the focus on.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
            key->matches(QKeySequence::Cut) || key->matches(QKeySequence::SelectAll) ||
            key->matches(QKeySequence::Delete) || key->matches(QKeySequence::Undo) ||
            isRedoKey(key) || key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
            key->key() == Qt::Key_Backspace ||
            (!key->text().isEmpty() && key->text().at(0).isPrint() &&
             !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))) {
            // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press to this
            // box instead of firing a shortcut of the window. Printable keys with Ctrl or Alt are
            // not claimed, so access keys such as Alt+E still work.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool LongLineEdit::focusNextPrevChild(bool next) {
    // Returning false tells Qt that the focus did not move, and the Tab press then goes on to
    // keyPressEvent.
    if (!tabChangesFocus_) return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void LongLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const bool hadPreedit = !preedit_.isEmpty();
    preedit_.clear();
    preeditAttributes_.clear();
    // The caret's line may have been laid out with the old composed text, which must be gone
    // before the commit below measures anything.
    if (hadPreedit) slices_.clear(), views_[cursor_.line].whole.reset();

    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        TextPos from = std::min(cursor_, anchor_);
        TextPos to = std::max(cursor_, anchor_);
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            // The replacement counts from the caret: with the caret at 10, a start of -3 and a
            // length of 3 replace 7 to 10. The sum is signed and wide, as it can fall below 0
            // before it is raised to 0.
            const long long start =
                static_cast<long long>(store_.offsetOf(cursor_)) + event->replacementStart();
            from = store_.placeAt(static_cast<std::size_t>(std::max(0LL, start)));
            to = store_.placeAt(
                static_cast<std::size_t>(std::max(0LL, start + event->replacementLength())));
        }
        replace(from, to, toU16(event->commitString()), EditKind::Separate);
    }
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Selection) {
            // The input method counts from the start of the caret's line, so the line's offset is
            // added. This comes after the commit, which may have moved the caret.
            const int base = static_cast<int>(store_.offsetOf({cursor_.line, 0}));
            setSelection(base + a.start, base + a.start + a.length);
        }
    }
    // The new composed text is stored only now, so that it is not laid out while the committed
    // text is being put in.
    preedit_ = event->preeditString();
    preeditAttributes_ = event->attributes();
    if (!preedit_.isEmpty() || hadPreedit) {
        // Layouts made during the commit do not know the new composed text, so the caret's line is
        // shaped again.
        slices_.clear();
        views_[cursor_.line].whole.reset();
        ensureCursorVisible();
        viewport()->update();
    }
    updateMicroFocus();
    event->accept();
}

QVariant LongLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    const std::u16string& line = store_.line(cursor_.line);
    // A long line is handed over only around the caret.
    const std::size_t from = cursor_.column - std::min(cursor_.column, std::size_t{1024});
    const std::size_t to = std::min(line.size(), cursor_.column + 1024);
    switch (query) {
        case Qt::ImEnabled:
            return isEnabled();
        case Qt::ImReadOnly:
            return false;
        case Qt::ImCursorRectangle:
            // The caret is known in viewport coordinates, while Qt asks for those of the widget,
            // which differ by the frame.
            return QRect(viewport()->mapTo(this, cursorRect().topLeft()), cursorRect().size());
        case Qt::ImAnchorRectangle: {
            const double x = xOfColumn(anchor_) + kMargin - horizontalScrollBar()->value();
            const QRect r =
                QRectF(x, lineTop(anchor_.line), 1, lineHeight(anchor_.line)).toAlignedRect();
            return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
        }
        case Qt::ImFont:
            return font();
        case Qt::ImCursorPosition:
            return static_cast<int>(cursor_.column - from);
        case Qt::ImAnchorPosition:
            // An anchor on another line cannot be expressed within this line's text, so the
            // caret's position is given and no selection shows. Within the line it is held inside
            // the window.
            if (anchor_.line != cursor_.line) return static_cast<int>(cursor_.column - from);
            return static_cast<int>(std::clamp(anchor_.column, from, to) - from);
        case Qt::ImSurroundingText:
            return sliceOf(line, from, to);
        case Qt::ImCurrentSelection:
            return selectedText();
        case Qt::ImAbsolutePosition:
            return position();
        case Qt::ImTextBeforeCursor:
            return sliceOf(line, from, cursor_.column);
        case Qt::ImTextAfterCursor:
            return sliceOf(line, cursor_.column, to);
        case Qt::ImMaximumTextLength:
            // An empty value stands for no limit on the length.
            return QVariant();
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void LongLineEdit::mousePressEvent(QMouseEvent* event) {
    const TextPos hit = placeAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        setCursor(hit, event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        // The caret goes to the click first, because the text is inserted at the caret. Only
        // platforms with a selection clipboard, such as X11, come here.
        setCursor(hit, false);
        insertPlainText(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
    event->accept();
}

void LongLineEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    // Kept for the timer, which goes on scrolling while the mouse rests outside the viewport and
    // sends no more events.
    dragPoint_ = event->position().toPoint();
    setCursor(placeAt(dragPoint_), true);
    if (viewport()->rect().contains(dragPoint_)) {
        dragScrollTimer_.stop();
    } else if (!dragScrollTimer_.isActive()) {
        dragScrollTimer_.start(100, this);
    }
}

void LongLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    dragScrollTimer_.stop();
    if (event->button() == Qt::LeftButton && QGuiApplication::clipboard()->supportsSelection()) {
        // Selected text becomes available for a middle click as soon as the button is let go.
        selectionToClipboard(QClipboard::Selection);
    }
}

void LongLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const TextPos hit = placeAt(event->position().toPoint());
    const std::u16string& line = store_.line(hit.line);
    std::size_t start = hit.column;
    std::size_t end = hit.column;
    while (start > 0 && isWordUnit(line[start - 1])) --start;
    while (end < line.size() && isWordUnit(line[end])) ++end;
    // A double click on a character outside words selects that one unit; at the end of the line
    // there is nothing to take. A click right behind a word selects the word, as the search also
    // goes backwards.
    if (start == end && end < line.size()) ++end;
    anchor_ = store_.clamp({hit.line, start});
    setCursor({hit.line, end}, true);
    if (QGuiApplication::clipboard()->supportsSelection()) {
        selectionToClipboard(QClipboard::Selection);
    }
}

void LongLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* undoAction = menu.addAction(tr("&Undo"), this, &LongLineEdit::undo);
    undoAction->setEnabled(isUndoAvailable());
    QAction* redoAction = menu.addAction(tr("&Redo"), this, &LongLineEdit::redo);
    redoAction->setEnabled(isRedoAvailable());
    menu.addSeparator();
    QAction* cutAction = menu.addAction(tr("Cu&t"), this, &LongLineEdit::cut);
    cutAction->setEnabled(hasSelection());
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &LongLineEdit::copy);
    copyAction->setEnabled(hasSelection());
    QAction* pasteAction = menu.addAction(tr("&Paste"), this, &LongLineEdit::paste);
    // The clipboard may have no data object, hence the null check. The entries are enabled
    // according to the state at the moment the menu opens.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    pasteAction->setEnabled(mime && mime->hasText());
    QAction* deleteAction = menu.addAction(tr("Delete"), this, &LongLineEdit::deleteSelection);
    deleteAction->setEnabled(hasSelection());
    menu.addSeparator();
    QAction* allAction = menu.addAction(tr("Select All"), this, &LongLineEdit::selectAll);
    allAction->setEnabled(store_.length() > 0);
    menu.exec(event->globalPos());
}

void LongLineEdit::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlinking();
    viewport()->update();
}

void LongLineEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blinkTimer_.stop();
    cursorOn_ = false;
    // The whole viewport is repainted, because the selection changes its colours as well as the
    // caret going.
    viewport()->update();
}

void LongLineEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blinkTimer_.timerId()) {
        cursorOn_ = !cursorOn_;
        // A blink repaints just the caret, with a pixel to spare on either side.
        viewport()->update(cursorRect().adjusted(-1, 0, 1, 0));
    } else if (event->timerId() == dragScrollTimer_.timerId()) {
        const QRect visible = viewport()->rect();
        QScrollBar* hbar = horizontalScrollBar();
        QScrollBar* vbar = verticalScrollBar();
        if (dragPoint_.x() < visible.left()) hbar->setValue(hbar->value() - hbar->singleStep());
        if (dragPoint_.x() > visible.right()) hbar->setValue(hbar->value() + hbar->singleStep());
        if (dragPoint_.y() < visible.top()) vbar->setValue(vbar->value() - 1);
        if (dragPoint_.y() > visible.bottom()) vbar->setValue(vbar->value() + 1);
        // After the scroll the same mouse point lies over other text, so the selection grows with
        // every tick until a scroll bar reaches its end.
        setCursor(placeAt(dragPoint_), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

}  // namespace lurrin
