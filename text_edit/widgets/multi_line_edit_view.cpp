/*
 * Shows short lines through one whole layout each and long lines through measured chunks, of which
 * just the slices near the screen are laid out. A line's view therefore has metrics if it is long,
 * and otherwise a layout made on first use; most geometry methods branch on that. Chunk widths
 * begin as estimates and are made exact by measureVisible, which then corrects the scroll ranges
 * and position. Layouts are kept in views_ and slices_ and must be dropped when the text, font,
 * width or preedit they were made from changes. The adjusting_ flag stops scroll bar changes from
 * measuring again.
 */
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "text_edit/widgets/multi_line_edit.h"
#include "text_edit/widgets/multi_line_edit_detail.h"
#include "window_kit/qt_text.h"

// How the box lays out, measures, scrolls and paints its lines.

namespace lurrin {

using namespace multi_line_edit_detail;

// Starts afresh from the current font: advances, base height, and a view for each line.
// viewChanged has to follow, to bring the scroll ranges into step.
void MultiLineEdit::resetViews() {
    const QFont shown = font();
    const QFontMetricsF metrics(shown, viewport());
    // The lambda keeps its own copy of the metrics, as the cache outlives this call.
    advances_ = std::make_unique<AdvanceCache>([metrics](char32_t codePoint) {
        const char32_t drawn = shownAs(codePoint);
        return metrics.horizontalAdvance(QString::fromUcs4(&drawn, 1));
    });
    // An empty line is laid out to learn the height, with leading as in makeLayout. Long lines use
    // this height without being shaped whole.
    QTextLayout empty(QString(), shown, viewport());
    empty.beginLayout();
    QTextLine line = empty.createLine();
    line.setLeadingIncluded(true);
    empty.endLayout();
    baseLineHeight_ = line.height();
    // Kept slices are found by line and bounds alone, so one in the old font would be taken for a
    // match.
    slices_.clear();
    views_.clear();
    for (std::size_t i = 0; i < store_.lineCount(); ++i) views_.push_back(makeView(i));
}

// Metrics are kept: slices are laid out at an unbounded width, so chunk widths do not depend on
// the viewport's.
void MultiLineEdit::dropLayouts() {
    slices_.clear();
    for (LineView& view : views_) view.whole.reset();
}

// A short line gets an empty view, which wholeLayout fills when it is first needed. The tab stop
// is that of a plain QTextOption, the kind makeLayout uses as well.
MultiLineEdit::LineView MultiLineEdit::makeView(std::size_t line) {
    LineView view;
    if (isLong(line)) {
        view.metrics = std::make_unique<LineMetrics>(store_.line(line), *advances_,
                                                     QTextOption().tabStopDistance());
    }
    return view;
}

// For a line whose text has changed. It switches the view between its two kinds when the line has
// become long or short. Metrics of a line that stays long are not updated here, nor are kept
// slices dropped.
void MultiLineEdit::refreshView(std::size_t line) {
    LineView& view = views_[line];
    view.whole.reset();
    if (!isLong(line)) {
        view.metrics.reset();
    } else if (!view.metrics) {
        view = makeView(line);
    }
}

// Lays out columns start to end as a single line; the caller owns the result. A whole line finds
// its own direction and gets the viewport's width, while a slice is fixed to left-to-right at a
// width it cannot fill, so that its x begins at 0.
std::unique_ptr<QTextLayout> MultiLineEdit::makeLayout(std::size_t line, std::size_t start,
                                                       std::size_t end, bool whole) const {
    auto layout = std::make_unique<QTextLayout>(shownSliceOf(store_.line(line), start, end), font(),
                                                viewport());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    if (!whole) {
        // A slice starts wherever the screen does: it must neither guess its own direction
        // nor be aligned to the right.
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    }
    layout->setTextOption(option);
    // The shaped glyphs are kept, so drawing the layout again or asking for a cursor position does
    // not shape the text anew.
    layout->setCacheEnabled(true);
    // Both ends count, so a caret at the edge of a slice still shows its preedit there.
    if (!preedit_.isEmpty() && cursor_.line == line && cursor_.column >= start &&
        cursor_.column <= end) {
        layout->setPreeditArea(static_cast<int>(cursor_.column - start), preedit_);
        QList<QTextLayout::FormatRange> formats;
        for (const QInputMethodEvent::Attribute& a : preeditAttributes_) {
            // Other attributes, such as the input method's cursor, carry no character format.
            if (a.type != QInputMethodEvent::TextFormat) continue;
            const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (!format.isValid()) continue;
            // Attributes count from the start of the preedit and formats from the start of the
            // layout. With the caret at 12 in a slice from 10, an attribute at 1 becomes a format
            // at 3.
            formats.append({static_cast<int>(cursor_.column - start) + a.start, a.length, format});
        }
        layout->setFormats(formats);
    }
    layout->beginLayout();
    // One line takes all the text, because wrapping is off and the separators were replaced by
    // blanks.
    QTextLine textLine = layout->createLine();
    textLine.setLeadingIncluded(true);
    // As QPlainTextDocumentLayout does: the viewport less both margins.
    textLine.setLineWidth(whole ? viewport()->width() - 2 * kMargin : kUnboundedWidth);
    textLine.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

// Fills the view on first use, even when asked from a const method. The view still owns the
// layout, so the pointer lasts until the next refreshView, dropLayouts or resetViews.
QTextLayout* MultiLineEdit::wholeLayout(std::size_t line) const {
    const LineView& view = views_[line];
    if (!view.whole) {
        const_cast<LineView&>(view).whole = makeLayout(line, 0, store_.line(line).size(), true);
    }
    return view.whole.get();
}

QTextLayout* MultiLineEdit::sliceLayout(std::size_t line, const LineMetrics::Slice& slice) const {
    for (SliceLayout& kept : slices_) {
        // Only the same line and bounds match: the same text in a wider slice may be shaped
        // differently next to its neighbours.
        if (kept.line == line && kept.start == slice.start && kept.end == slice.end) {
            return kept.layout.get();
        }
    }
    // Makes room by dropping the slice that was added first, however recently it was used. A
    // returned pointer is thus good until later slices push its own out or the list is cleared.
    if (slices_.size() >= kSlicesKept) slices_.erase(slices_.begin());
    slices_.push_back(
        {line, slice.start, slice.end, makeLayout(line, slice.start, slice.end, false)});
    return slices_.back().layout.get();
}

// Lays the chunk out alone to get its true width. The layout is thrown away and does not take one
// of the kept places.
double MultiLineEdit::chunkWidth(std::size_t line, std::size_t chunk) const {
    const LineMetrics& metrics = *views_[line].metrics;
    const std::size_t start = metrics.chunkStart(chunk);
    const std::unique_ptr<QTextLayout> layout =
        makeLayout(line, start, start + metrics.chunk(chunk).length, false);
    return layout->lineAt(0).naturalTextWidth();
}
// ---- geometry ------------------------------------------------------------------------------

double MultiLineEdit::visibleLeft() const {
    return horizontalScrollBar()->value() - kMargin;
}
double MultiLineEdit::visibleRight() const {
    return visibleLeft() + viewport()->width();
}

// Uses the best width at hand without laying anything out: metrics, then an existing layout, then
// an estimate from advances. The scroll bars and each paint ask this of all lines, so it has to
// stay cheap.
double MultiLineEdit::lineWidth(std::size_t line) const {
    const LineView& view = views_[line];
    if (view.metrics) return view.metrics->width();
    if (view.whole) return view.whole->lineAt(0).naturalTextWidth();
    return advances_->estimate(store_.line(line));
}

double MultiLineEdit::lineHeight(std::size_t line) const {
    // A long line is taken to be of base height, whatever fonts its characters need; a short one
    // is laid out to find out.
    if (views_[line].metrics) return baseLineHeight_;
    return wholeLayout(line)->lineAt(0).height();
}

// The top line sits a margin down only while the view is scrolled to the top, as in a
// QPlainTextEdit, which scrolls by whole lines.
double MultiLineEdit::lineTop(std::size_t line) const {
    const auto top = static_cast<std::size_t>(verticalScrollBar()->value());
    double y = top == 0 ? kMargin : 0;
    for (std::size_t i = top; i < line && i < store_.lineCount(); ++i) y += lineHeight(i);
    // For a line above the view the heights are taken off instead, and its top is negative.
    for (std::size_t i = line; i < top; ++i) y -= lineHeight(i);
    return y;
}

// Finds the line that lineTop would place at y. Anything above the first line gives 0 and anything
// below the last gives the last; there must be a line to give.
std::size_t MultiLineEdit::lineAtY(double y) const {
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
    return store_.lineCount() - 1;
}

int MultiLineEdit::visibleLineCount() const {
    // Counts in lines of base height, less one margin, and gives at least 1 even when the box is
    // lower than a line.
    return std::max(1, static_cast<int>((viewport()->height() - kMargin) / baseLineHeight_));
}

bool MultiLineEdit::isRightToLeft(std::size_t line) const {
    // Slices are laid out left to right, so a long line is reported that way without a look at its
    // text.
    if (views_[line].metrics) return false;
    return toQString(store_.line(line)).isRightToLeft();
}

double MultiLineEdit::xOfColumn(TextPos place) const {
    const std::size_t column = place.column;
    const LineView& view = views_[place.line];
    if (!view.metrics) {
        int at = static_cast<int>(column);
        // The preedit stands in the layout at the caret, and the caret is shown after it: column 5
        // with 3 units of preedit asks for position 8. Other places in the line are asked for by
        // their plain column.
        if (!preedit_.isEmpty() && place == cursor_) at += static_cast<int>(preedit_.size());
        return wholeLayout(place.line)->lineAt(0).cursorToX(at);
    }
    const LineMetrics& metrics = *view.metrics;
    if (metrics.chunkCount() == 0) return 0;
    const LineMetrics::Slice slice =
        metrics.sliceAt(column, visibleLeft(), visibleRight(), kMarginChunks);
    // An empty slice means that the column is at a tab, which has no layout; its x comes from the
    // metrics.
    if (slice.firstChunk == slice.endChunk) {
        return metrics.tabColumnX(slice.firstChunk, column);
    }
    int at = static_cast<int>(column - slice.start);
    if (!preedit_.isEmpty() && place == cursor_) at += static_cast<int>(preedit_.size());
    // The layout counts from its own left edge, so the slice's place in the line is added.
    return slice.x + sliceLayout(place.line, slice)->lineAt(0).cursorToX(at);
}

std::size_t MultiLineEdit::columnAtX(std::size_t line, double x) const {
    const LineView& view = views_[line];
    if (!view.metrics) {
        return static_cast<std::size_t>(std::max(0, wholeLayout(line)->lineAt(0).xToCursor(x)));
    }
    const LineMetrics& metrics = *view.metrics;
    if (metrics.chunkCount() == 0) return 0;
    const std::size_t k = metrics.chunkAtX(x);
    const std::size_t start = metrics.chunkStart(k);
    if (metrics.chunk(k).tab) {
        // The nearer side of the tab wins: for one from 100 to 180, an x of 150 gives the column
        // after it and 140 the one before.
        return x > (metrics.chunkX(k) + metrics.chunkX(k + 1)) / 2 ? start + 1 : start;
    }
    // The slice is chosen by the chunk's start, so that the layout searched contains the chunk
    // under x.
    const LineMetrics::Slice slice =
        metrics.sliceAt(start, visibleLeft(), visibleRight(), kMarginChunks);
    const int at = sliceLayout(line, slice)->lineAt(0).xToCursor(x - slice.x);
    // A layout's column is relative to the slice. A negative answer counts as the slice's start,
    // before the cast to unsigned.
    return slice.start + static_cast<std::size_t>(std::max(0, at));
}

TextPos MultiLineEdit::placeAt(const QPoint& point) const {
    const std::size_t line = lineAtY(point.y());
    // From viewport to text coordinates; cursorRect makes the opposite step.
    const double x = point.x() + horizontalScrollBar()->value() - kMargin;
    return store_.clamp({line, columnAtX(line, x)});
}

QRect MultiLineEdit::cursorRect() const {
    const double x = xOfColumn(cursor_) + kMargin - horizontalScrollBar()->value();
    const double y = lineTop(cursor_.line);
    return QRectF(x, y, 1, lineHeight(cursor_.line)).toAlignedRect();
}

QRect MultiLineEdit::characterRect(int offset) const {
    const TextPos place = store_.placeAt(static_cast<std::size_t>(std::max(0, offset)));
    // Moves by a code point, so a surrogate pair gets one rectangle, and is held to the line by
    // clamp.
    const TextPos next =
        store_.clamp({place.line, nextCodePoint(store_.line(place.line), place.column)});
    const double left = xOfColumn(place) + kMargin - horizontalScrollBar()->value();
    const double right = xOfColumn(next) + kMargin - horizontalScrollBar()->value();
    // Where text runs right to left the second edge is the smaller, so the lower x starts the
    // rectangle.
    return QRectF(std::min(left, right), lineTop(place.line), std::abs(right - left),
                  lineHeight(place.line))
        .toAlignedRect();
}

int MultiLineEdit::offsetAt(const QPoint& viewportPoint) const {
    return static_cast<int>(store_.offsetOf(placeAt(viewportPoint)));
}
// ---- scrolling and painting --------------------------------------------------------------------

void MultiLineEdit::ensureCursorVisible() {
    // Without lines or views there is nothing to measure the caret against.
    if (store_.lineCount() == 0 || views_.empty()) return;
    QScrollBar* vbar = verticalScrollBar();
    const auto line = static_cast<int>(cursor_.line);
    if (line < vbar->value()) {
        vbar->setValue(line);
    } else if (lineTop(cursor_.line) + lineHeight(cursor_.line) > viewport()->height()) {
        vbar->setValue(line - visibleLineCount() + 1);
    }
    const QRect visible = viewport()->rect();
    const QRect caret = cursorRect();
    if (caret.left() < visible.left() || caret.right() > visible.right()) {
        // Centred, as a QPlainTextEdit does it.
        QScrollBar* hbar = horizontalScrollBar();
        // The caret's place in the text less half the width: at 420 in the viewport, scrolled by
        // 80 and 400 wide, it gives 300, and the caret then stands at 200.
        hbar->setValue(caret.center().x() + hbar->value() - visible.width() / 2);
    }
}

void MultiLineEdit::restartBlinking() {
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    cursorOn_ = hasFocus();
    // Half the flash time is lit and half dark, so 1000 ms gives a timer of 500. Below 2 the half
    // would be 0, so the caret is left steady.
    if (hasFocus() && flash >= 2) {
        blinkTimer_.start(flash / 2, this);
    } else {
        blinkTimer_.stop();
    }
}

// Shapes the chunks about to be seen and records their true widths. A change in a chunk left of
// the screen would push what is on it sideways, so the view follows by as much.
void MultiLineEdit::measureVisible() {
    if (views_.empty()) return;
    const std::size_t first =
        std::min(static_cast<std::size_t>(verticalScrollBar()->value()), store_.lineCount() - 1);
    // Exact widths may shift further chunks into sight. The passes end when no width changes, or
    // after the third.
    for (int round = 0; round < 3; ++round) {
        double shift = 0;
        bool changed = false;
        const double left = visibleLeft();
        double y = lineTop(first);
        for (std::size_t line = first; line < store_.lineCount() && y < viewport()->height();
             ++line) {
            y += lineHeight(line);
            LineMetrics* metrics = views_[line].metrics.get();
            // A short line is laid out whole, so it has no estimates to replace.
            if (!metrics) continue;
            for (const LineMetrics::Slice& slice :
                 metrics->slicesIn(left, visibleRight(), kMarginChunks)) {
                for (std::size_t k = slice.firstChunk; k < slice.endChunk; ++k) {
                    if (metrics->chunk(k).exact) continue;
                    // Has to be read before setExactWidth, which moves the chunk's right edge.
                    const bool leftOfScreen = metrics->chunkX(k + 1) <= left;
                    const double growth = metrics->setExactWidth(k, chunkWidth(line, k));
                    // A chunk whose estimate was right becomes exact without counting as a change,
                    // so it does not cause another pass.
                    if (growth != 0) changed = true;
                    // One line decides how far the view follows; the top long line is enough.
                    if (leftOfScreen && line == cursor_.line) shift += growth;
                }
            }
        }
        if (!changed) break;
        // New widths can move the bounds at which slices are cut, so those kept under the old
        // bounds are let go.
        slices_.clear();
        // Done before the scroll below, as the bar would hold the new value to its old range. A
        // chunk estimated at 500 and found to be 512 moves the view by 12.
        updateScrollBars();
        if (std::lround(shift) != 0) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                            static_cast<int>(std::lround(shift)));
        }
    }
}

void MultiLineEdit::updateScrollBars() {
    if (views_.empty()) return;
    // Changing a range can change the value, which calls scrollContentsBy; the flag reduces that
    // to a repaint. It is put back as found, because this also runs inside a scroll that has set
    // it.
    const bool wasAdjusting = adjusting_;
    adjusting_ = true;
    const int width = viewport()->width();
    double widest = 0;
    for (std::size_t line = 0; line < store_.lineCount(); ++line) {
        widest = std::max(widest, lineWidth(line));
    }
    // As QPlainTextDocumentLayout: never narrower than the viewport.
    const double documentWidth = std::max<double>(width, widest + 2 * kMargin);
    QScrollBar* hbar = horizontalScrollBar();
    hbar->setRange(0, static_cast<int>(documentWidth) - width);
    hbar->setPageStep(width);

    // The vertical bar counts lines: the most that fit below the top one, counted from the end.
    const double room = viewport()->height() - kMargin - 1;
    double y = kMargin;
    int fitting = 0;
    for (std::size_t line = store_.lineCount(); line-- > 0;) {
        y += lineHeight(line);
        if (y > room) break;
        ++fitting;
    }
    QScrollBar* vbar = verticalScrollBar();
    // In a viewport 100 high the room is 95. Four lines of 20 reach 84 and a fifth 104, so 4 fit
    // and 10 lines scroll to 6.
    vbar->setRange(0, std::max(0, static_cast<int>(store_.lineCount()) - fitting));
    vbar->setPageStep(fitting);
    adjusting_ = wasAdjusting;
}

void MultiLineEdit::viewChanged() {
    // Comes before measuring, which may need to scroll within the new range.
    updateScrollBars();
    measureVisible();
    viewport()->update();
    updateMicroFocus();
}

void MultiLineEdit::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // The bar was moved by a range update or by the measuring below, so a repaint is enough and
    // measuring does not nest.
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

void MultiLineEdit::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Whole layouts were given the old viewport width, which decides where right-aligned text
    // stands.
    dropLayouts();
    viewChanged();
}

void MultiLineEdit::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    viewChanged();
}

void MultiLineEdit::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        // Advances, base height and layouts all come from the font, so nothing is reused.
        resetViews();
        viewChanged();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        viewport()->update();
    }
}

// Gives the part of the selection within columns start to end, counted from start as QTextLayout
// wants it. The list is empty if there is no overlap; otherwise it has one range.
QList<QTextLayout::FormatRange> MultiLineEdit::selectionRanges(std::size_t line, std::size_t start,
                                                               std::size_t end) const {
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
    // The unit for the line break belongs to the slice that ends the line. In a line of 20, a
    // slice from 10 with a selection from 15 into the next line gives start 5 and length 6.
    const std::size_t clippedTo = std::min(to, end == length ? length + 1 : end);
    if (clippedTo <= clippedFrom) return ranges;
    // Without the focus the selection stays visible, in the palette's inactive colours.
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(clippedFrom - start);
    range.length = static_cast<int>(clippedTo - clippedFrom);
    range.format.setBackground(palette().brush(group, QPalette::Highlight));
    range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
    ranges.append(range);
    return ranges;
}

void MultiLineEdit::paintLine(QPainter& painter, std::size_t line, double y, const QRect& clip) {
    const double originX = kMargin - horizontalScrollBar()->value();
    const bool caretHere = cursorOn_ && cursor_.line == line;
    const LineView& view = views_[line];
    if (!view.metrics) {
        // A short line is drawn from its one layout, with selection and caret, and is done. What
        // follows is for long lines.
        QTextLayout* layout = wholeLayout(line);
        const QPointF origin(originX, y);
        layout->draw(&painter, origin, selectionRanges(line, 0, store_.line(line).size()), clip);
        if (caretHere || (!preedit_.isEmpty() && cursor_.line == line)) {
            int at = static_cast<int>(cursor_.column);
            // The caret is drawn after the preedit, as xOfColumn places it.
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
        // The range on screen is walked by chunk. The second test guards against a chunk number at
        // or past the count.
        for (std::size_t k = first; k <= last && k < metrics.chunkCount(); ++k) {
            if (!metrics.chunk(k).tab) continue;
            const std::size_t start = metrics.chunkStart(k);
            // Asks about the tab's one unit to learn whether it is selected; the range itself is
            // not used.
            if (selectionRanges(line, start, start + 1).isEmpty()) continue;
            const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
            painter.fillRect(QRectF(originX + metrics.chunkX(k), y,
                                    metrics.chunkX(k + 1) - metrics.chunkX(k), baseLineHeight_),
                             palette().brush(group, QPalette::Highlight));
        }
    }
    for (const LineMetrics::Slice& slice : metrics.slicesIn(left, right, kMarginChunks)) {
        QTextLayout* layout = sliceLayout(line, slice);
        // slice.x is where the slice starts in the line, so neighbouring slices and tabs meet
        // without gaps however far the view is scrolled.
        layout->draw(&painter, QPointF(originX + slice.x, y),
                     selectionRanges(line, slice.start, slice.end), clip);
    }
    if (caretHere) {
        const LineMetrics::Slice slice =
            metrics.sliceAt(cursor_.column, left, right, kMarginChunks);
        // With an empty slice the caret is at a tab and there is no layout to draw it, so a bar
        // one pixel wide is filled by hand.
        if (slice.firstChunk != slice.endChunk) {
            int at = static_cast<int>(cursor_.column - slice.start);
            if (!preedit_.isEmpty()) at += static_cast<int>(preedit_.size());
            sliceLayout(line, slice)->drawCursor(&painter, QPointF(originX + slice.x, y), at, 1);
        } else {
            painter.fillRect(QRectF(originX + xOfColumn(cursor_), y, 1, baseLineHeight_),
                             painter.pen().brush());
        }
    }
}

void MultiLineEdit::paintEvent(QPaintEvent* event) {
    if (views_.empty()) return;
    QPainter painter(viewport());
    QRect clip = event->rect();
    // Keeps the right margin clear of a selection, as a QPlainTextEdit does.
    double widest = 0;
    for (std::size_t line = 0; line < store_.lineCount(); ++line) {
        widest = std::max(widest, lineWidth(line));
    }
    const double documentWidth = std::max<double>(viewport()->width(), widest + 2 * kMargin);
    // With a viewport of 400, a widest line of 600 and the bar at 100, this is -100 + 608 - 4 + 1,
    // or 505, so nothing is cut. At the end of the scroll, 208, it is 397 and the margin stays
    // clear.
    const int maxX =
        static_cast<int>(-horizontalScrollBar()->value() + documentWidth - kMargin + 1);
    clip.setRight(std::min(clip.right(), maxX));
    // Set on the painter too, because the fills for tabs do not take the clip as an argument.
    painter.setClipRect(clip);
    painter.setPen(palette().text().color());

    // Limited to the last line, since the bar can stand at the line count when no line fits.
    const std::size_t top =
        std::min(static_cast<std::size_t>(verticalScrollBar()->value()), store_.lineCount() - 1);
    double y = lineTop(top);
    for (std::size_t line = top; line < store_.lineCount(); ++line) {
        const double height = lineHeight(line);
        // A line outside the clip is passed over, but still moves y on for those after it.
        if (y + height >= clip.top() && y <= clip.bottom()) paintLine(painter, line, y, clip);
        y += height;
        if (y > viewport()->height()) break;
    }
}
}  // namespace lurrin
