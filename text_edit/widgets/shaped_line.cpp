/*
 * Turns a line's text into QTextLayouts and answers from them where a column stands, which column
 * lies under an x, and how the line is painted. The choice hangs on metrics_: while it is null the
 * text goes through the one layout in whole_, otherwise LineMetrics picks a slice of chunks and
 * sliceLayout() shapes it or finds it among those kept. update(), splitOff() and join() all end in
 * refresh(), which drops the layouts and makes that choice again. No copy of the text is held, so
 * callers pass the text as the last edit left it, and call dropLayouts() when the shaping changes.
 */
#include "text_edit/widgets/shaped_line.h"

#include <QPainter>
#include <QTextCharFormat>
#include <algorithm>
#include <cmath>

#include "window_kit/qt_text.h"

namespace lurrin {

namespace {

// sliceLayout() drops the oldest slice before it would keep a ninth.
constexpr std::size_t kSlicesKept = 8;
// Large so that a slice does not wrap: makeLayout() creates a single QTextLine, and text wrapped
// past it would not be shown.
constexpr double kUnboundedWidth = 1e6;

// As QLineEdit shows them, so that no box is drawn for a character the font lacks.
void blankControls(QString& shown) {
    for (QChar& c : shown) {
        // One unit replaces one unit, so columns in the layout still match columns in the text.
        // The tab is spared, as the layout moves it to a tab stop.
        const char16_t unit = c.unicode();
        if ((unit < 0x20 && unit != u'\t') || unit == 0x2028 || unit == 0x2029) c = u' ';
    }
}

// QTextLayout ends a line at a Unicode line or paragraph separator, which in a box's line are
// text: they are laid out as the blanks that a QLineEdit shows for them.
void blankSeparators(QString& shown) {
    shown.replace(QChar::LineSeparator, u' ').replace(QChar::ParagraphSeparator, u' ');
}

}  // namespace

ShapedLine::ShapedLine(std::u16string_view text, const LineShaping& shaping) {
    refresh(text, shaping);
}

ShapedLine::~ShapedLine() = default;

// Layouts always go, and metrics_ is left set only for a long line: 4096 units are still laid out
// whole, 4097 are measured. Metrics already present are kept as they are, so they must match
// `text` before this is called, or columns would be placed by the old text.
void ShapedLine::refresh(std::u16string_view text, const LineShaping& shaping) {
    dropLayouts();
    if (!isLong(text)) {
        metrics_.reset();
    } else if (!metrics_) {
        // Units beyond the first stretch may stay pending; measureOn() and measureFurther() take
        // them up later.
        metrics_ = std::make_unique<LineMetrics>(LineMetrics::measuredAsFarAs(
            text, shaping.advances, shaping.rules.option.tabStopDistance(), kMeasuredFirst));
    }
}

// Const, yet it moves the metrics on: constness ends at the unique_ptr, and slices_ is mutable.
// That lets xOfColumn(), columnAtX() and draw() measure just what they are asked about. The kept
// slices go whenever something was measured.
bool ShapedLine::measureOn(std::u16string_view text, const LineShaping& shaping, std::size_t column,
                           double x) const {
    if (!metrics_ || metrics_->pendingUnits() == 0) return false;
    if (!metrics_->measureOn(text, shaping.advances, column, x, shaping.rules.tailFirst)) {
        return false;
    }
    slices_.clear();
    return true;
}

// False also for a line without metrics, so a caller can simply repeat the call until it returns
// false.
bool ShapedLine::measureFurther(std::u16string_view text, const LineShaping& shaping,
                                std::size_t units) {
    if (!metrics_ || metrics_->pendingUnits() == 0) return false;
    metrics_->measureFurther(text, shaping.advances, units);
    slices_.clear();
    return metrics_->pendingUnits() > 0;
}

void ShapedLine::update(std::u16string_view text, const LineShaping& shaping, std::size_t column,
                        std::size_t removed, std::size_t inserted) {
    // A line that has just become short skips this, as refresh() drops its metrics anyway; one
    // that has just become long has none yet and is measured there.
    if (metrics_ && isLong(text)) {
        const LineMetrics& metrics = *metrics_;
        const bool inTail = metrics.hasTail() && column > metrics.chunkStart(metrics.tailChunk());
        // With measuredLength() at 65536, removing 10000 units at column 60000 reaches 70000 and
        // so resets, while removing one at column 100 is updated in place. An edit past the start
        // of the tail chunk is also updated in place, since the tail is measured.
        if (metrics.pendingUnits() > 0 && !inTail && column + removed >= metrics.measuredLength()) {
            // The edit reaches the pending units: the new line is measured afresh, its start
            // and, when a caret at its end asks for it, its tail, a few thousand units each.
            metrics_.reset();
        } else {
            metrics_->update(text, column, removed, inserted, shaping.advances);
        }
    }
    refresh(text, shaping);
}

ShapedLine ShapedLine::splitOff(std::size_t column, std::u16string_view head,
                                std::u16string_view tail, const LineShaping& shaping) {
    ShapedLine rest;
    // A line not measured to its end is measured afresh in its two parts.
    if (metrics_ && metrics_->pendingUnits() > 0) metrics_.reset();
    // Without metrics, because the line was short or they were just dropped, the two refresh()
    // calls measure whichever part is long. With them, a part that came out short loses its share
    // there.
    if (metrics_) {
        rest.metrics_ =
            std::make_unique<LineMetrics>(metrics_->splitOff(column, head, tail, shaping.advances));
    }
    refresh(head, shaping);
    rest.refresh(tail, shaping);
    return rest;
}

void ShapedLine::join(ShapedLine&& next, std::u16string_view text, const LineShaping& shaping) {
    if ((metrics_ && metrics_->pendingUnits() > 0) ||
        (next.metrics_ && next.metrics_->pendingUnits() > 0)) {
        // Pending units on either side: refresh() measures the joined text afresh if it is long.
        metrics_.reset();
    } else if (metrics_ && next.metrics_) {
        metrics_->join(std::move(*next.metrics_), text, shaping.advances);
    }
    refresh(text, shaping);
}

void ShapedLine::dropLayouts() {
    whole_.reset();
    slices_.clear();
}

// Lays out the units from `start` up to `end` as one line placed at (0, 0), so callers add the
// offset of the slice and of the box themselves.
std::unique_ptr<QTextLayout> ShapedLine::makeLayout(std::u16string_view text,
                                                    const LineShaping& shaping, std::size_t start,
                                                    std::size_t end, bool whole) const {
    const LineLayoutRules& rules = shaping.rules;
    QString shown = toQString(text.substr(start, end - start));
    if (rules.blankControls) {
        blankControls(shown);
    } else if (rules.blankSeparators) {
        blankSeparators(shown);
    }
    auto layout = std::make_unique<QTextLayout>(shown, rules.font, rules.device);
    QTextOption option = rules.option;
    if (!whole) {
        // A slice starts wherever the screen does: it must neither guess its own direction
        // nor be aligned to the right.
        option.setTextDirection(Qt::LeftToRight);
        // AlignAbsolute keeps Qt from mirroring left to right for a right-to-left direction.
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    }
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const Preedit* preedit = shaping.preedit;
    // Both ends count, so that a preedit after the last unit, where its column equals `end`, is
    // still laid out.
    if (preedit && !preedit->isEmpty() && shaping.preeditColumn >= start &&
        shaping.preeditColumn <= end) {
        // Counted from the slice: a preedit at column 5010 of a slice starting at 5000 goes in at
        // 10, and an attribute starting 2 units into it formats from 12.
        const int at = static_cast<int>(shaping.preeditColumn - start);
        layout->setPreeditArea(at, preedit->text);
        QList<QTextLayout::FormatRange> formats;
        for (const QInputMethodEvent::Attribute& a : preedit->attributes) {
            if (a.type != QInputMethodEvent::TextFormat) continue;
            const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (!format.isValid()) continue;
            formats.append({at + a.start, a.length, format});
        }
        layout->setFormats(formats);
    }
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (rules.leadingIncluded) line.setLeadingIncluded(true);
    if (rules.wholeWidth >= 0) line.setLineWidth(whole ? rules.wholeWidth : kUnboundedWidth);
    line.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

// Made once and then returned whatever `text` and `shaping` say, which is why a change of either
// must drop it first.
QTextLayout* ShapedLine::wholeLayout(std::u16string_view text, const LineShaping& shaping) const {
    if (!whole_) whole_ = makeLayout(text, shaping, 0, text.size(), true);
    return whole_.get();
}

QTextLayout* ShapedLine::sliceLayout(std::u16string_view text, const LineShaping& shaping,
                                     const LineMetrics::Slice& slice) const {
    for (SliceLayout& kept : slices_) {
        if (kept.start == slice.start && kept.end == slice.end) return kept.layout.get();
    }
    // The oldest made goes first, not the least used: finding a slice does not move it back in
    // line. A returned pointer stays good while the vector grows, as the layout is on the heap,
    // but not past the slice's removal, so callers finish with one layout before asking for the
    // next.
    if (slices_.size() >= kSlicesKept) slices_.erase(slices_.begin());
    slices_.push_back(
        {slice.start, slice.end, makeLayout(text, shaping, slice.start, slice.end, false)});
    return slices_.back().layout.get();
}

// Positions from LineMetrics are fractional; with wholePixelSlices a slice at 100.4 is placed at
// 100. Every use has to go through here, or the caret and hit tests would part from the drawn
// text.
double ShapedLine::sliceX(const LineShaping& shaping, const LineMetrics::Slice& slice) const {
    return shaping.rules.wholePixelSlices ? std::round(slice.x) : slice.x;
}

double ShapedLine::tabX(const LineShaping& shaping, std::size_t chunk, std::size_t column) const {
    const double x = metrics_->tabColumnX(chunk, column);
    return shaping.rules.wholePixelSlices ? std::round(x) : x;
}

// The layout's string contains the preedit, so at its column the caret must step `caret` units
// into it. Any other column gets no shift.
int ShapedLine::preeditShift(const LineShaping& shaping, std::size_t column, std::size_t start,
                             std::size_t end) const {
    const Preedit* preedit = shaping.preedit;
    if (!preedit || preedit->isEmpty() || column != shaping.preeditColumn) return 0;
    if (shaping.preeditColumn < start || shaping.preeditColumn > end) return 0;
    return preedit->caret;
}

// Never shapes anything: a short line that has not been laid out yet gets an estimate, which can
// differ from the width once whole_ exists.
double ShapedLine::width(std::u16string_view text, const LineShaping& shaping) const {
    if (metrics_) return metrics_->width();
    if (whole_) return whole_->lineAt(0).naturalTextWidth();
    return shaping.advances.estimate(text);
}

// Unlike width(), this lays out a short line if need be.
double ShapedLine::height(std::u16string_view text, const LineShaping& shaping,
                          double longHeight) const {
    if (metrics_) return longHeight;
    return wholeLayout(text, shaping)->lineAt(0).height();
}

double ShapedLine::ascent(std::u16string_view text, const LineShaping& shaping,
                          double longAscent) const {
    if (metrics_) return longAscent;
    return wholeLayout(text, shaping)->lineAt(0).ascent();
}

// A long line counts as left to right whatever it holds, matching the direction makeLayout()
// forces on slices.
bool ShapedLine::isRightToLeft(std::u16string_view text) const {
    if (metrics_) return false;
    return toQString(text).isRightToLeft();
}

double ShapedLine::xOfColumn(std::u16string_view text, const LineShaping& shaping,
                             std::size_t column, double left, double right) const {
    if (!metrics_) {
        const int at = static_cast<int>(column) + preeditShift(shaping, column, 0, text.size());
        return wholeLayout(text, shaping)->lineAt(0).cursorToX(at);
    }
    // Measured first, so that sliceAt() below finds chunks that cover the column.
    measureOn(text, shaping, column, right);
    const LineMetrics& metrics = *metrics_;
    if (metrics.chunkCount() == 0) return 0;
    const LineMetrics::Slice slice = metrics.sliceAt(column, left, right, kMarginChunks);
    // An empty slice means the column has no shaped text to stand in, only a tab, whose x comes
    // from the metrics.
    if (slice.firstChunk == slice.endChunk) return tabX(shaping, slice.firstChunk, column);
    const int at = static_cast<int>(column - slice.start) +
                   preeditShift(shaping, column, slice.start, slice.end);
    return sliceX(shaping, slice) + sliceLayout(text, shaping, slice)->lineAt(0).cursorToX(at);
}

std::size_t ShapedLine::columnAtX(std::u16string_view text, const LineShaping& shaping, double x,
                                  double left, double right) const {
    // xToCursor() picks the nearest gap between characters; a negative result is raised to 0, as
    // the cast would turn it into a huge column.
    if (!metrics_) {
        return static_cast<std::size_t>(
            std::max(0, wholeLayout(text, shaping)->lineAt(0).xToCursor(x)));
    }
    measureOn(text, shaping, 0, std::max(x, right));
    const LineMetrics& metrics = *metrics_;
    if (metrics.chunkCount() == 0) return 0;
    const std::size_t k = metrics.chunkAtX(x);
    const std::size_t start = metrics.chunkStart(k);
    if (metrics.chunk(k).tab) {
        // The nearer side of the tab wins: for one from x 40 to 72 the middle is 56, so 60 gives
        // the column after it and 50 the one before. Exactly 56 stays before.
        return x > (tabX(shaping, k, start) + tabX(shaping, k, start + 1)) / 2 ? start + 1 : start;
    }
    const LineMetrics::Slice slice = metrics.sliceAt(start, left, right, kMarginChunks);
    const int at =
        sliceLayout(text, shaping, slice)->lineAt(0).xToCursor(x - sliceX(shaping, slice));
    return slice.start + static_cast<std::size_t>(std::max(0, at));
}

bool ShapedLine::measure(std::u16string_view text, const LineShaping& shaping, double left,
                         double right, double* leftGrowth) {
    if (!metrics_) return false;
    // Measured on, the line's width is no longer the guess it was.
    bool changed = measureOn(text, shaping, 0, right);
    LineMetrics& metrics = *metrics_;
    for (const LineMetrics::Slice& slice : metrics.slicesIn(left, right, kMarginChunks)) {
        for (std::size_t k = slice.firstChunk; k < slice.endChunk; ++k) {
            if (metrics.chunk(k).exact) continue;
            // Read before setExactWidth(), which can move the chunk's end.
            const bool leftOfScreen = metrics.chunkEndX(k) <= left;
            const std::size_t start = metrics.chunkStart(k);
            // Shaped alone for its width and thrown away; the layouts that are drawn come from
            // sliceLayout().
            const std::unique_ptr<QTextLayout> layout =
                makeLayout(text, shaping, start, start + metrics.chunk(k).length, false);
            const double growth = metrics.setExactWidth(k, layout->lineAt(0).naturalTextWidth());
            if (growth != 0) changed = true;
            // Added to what is there, so the caller starts it at zero. Scrolling by the same
            // amount keeps the visible text in place when chunks before it grow.
            if (leftOfScreen && leftGrowth) *leftGrowth += growth;
        }
    }
    if (changed) slices_.clear();
    return changed;
}

QList<QTextLayout::FormatRange> ShapedLine::selectionRanges(std::size_t length,
                                                            const LinePainting& how,
                                                            std::size_t start,
                                                            std::size_t end) const {
    QList<QTextLayout::FormatRange> ranges;
    const std::size_t clippedFrom = std::max(how.selectionFrom, start);
    // Only the slice at the line's end may reach one unit further, for the line break. With 5000
    // units and a selection from 10 to 5001, the slice from 4000 to 5000 gets start 0 and length
    // 1001.
    const std::size_t clippedTo = std::min(how.selectionTo, end == length ? length + 1 : end);
    if (clippedTo <= clippedFrom) return ranges;
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(clippedFrom - start);
    range.length = static_cast<int>(clippedTo - clippedFrom);
    range.format.setBackground(how.highlight);
    range.format.setForeground(how.highlightedText);
    ranges.append(range);
    return ranges;
}

void ShapedLine::draw(QPainter& painter, std::u16string_view text, const LineShaping& shaping,
                      const LinePainting& how) const {
    // With a baseline of 12, a layout whose ascent is 14.2 moves up 2 pixels, so text in a taller
    // fallback font still sits on the common baseline.
    const auto placed = [&](const QTextLayout* layout, double x) {
        const double y = how.origin.y();
        if (!how.baseline) return QPointF(how.origin.x() + x, y);
        return QPointF(how.origin.x() + x,
                       y + *how.baseline - std::round(layout->lineAt(0).ascent()));
    };
    const int caretShift = preeditShift(shaping, how.caretColumn, 0, text.size());
    if (!metrics_) {
        QTextLayout* layout = wholeLayout(text, shaping);
        const QPointF origin = placed(layout, 0);
        layout->draw(&painter, origin, selectionRanges(text.size(), how, 0, text.size()), how.clip);
        if (how.caret) {
            layout->drawCursor(&painter, origin, static_cast<int>(how.caretColumn) + caretShift,
                               how.caretWidth);
        }
        return;
    }
    // Before any chunk is looked up, since measuring changes what chunkAtX() and slicesIn()
    // return.
    measureOn(text, shaping, how.caret ? how.caretColumn : 0, how.right);
    const LineMetrics& metrics = *metrics_;
    const double top = how.origin.y();
    // Tabs are not in any slice: only their share of a selection is painted.
    if (how.selectionTo > how.selectionFrom) {
        const std::size_t first = metrics.chunkAtX(how.left);
        const std::size_t last = metrics.chunkAtX(how.right);
        // The second bound matters when there are no chunks, where `last` alone would not stop the
        // loop.
        for (std::size_t k = first; k <= last && k < metrics.chunkCount(); ++k) {
            if (!metrics.chunk(k).tab) continue;
            const std::size_t start = metrics.chunkStart(k);
            if (selectionRanges(text.size(), how, start, start + 1).isEmpty()) continue;
            const double x = tabX(shaping, k, start);
            painter.fillRect(
                QRectF(how.origin.x() + x, top, tabX(shaping, k, start + 1) - x, how.height),
                how.highlight);
        }
    }
    for (const LineMetrics::Slice& slice : metrics.slicesIn(how.left, how.right, kMarginChunks)) {
        QTextLayout* layout = sliceLayout(text, shaping, slice);
        layout->draw(&painter, placed(layout, sliceX(shaping, slice)),
                     selectionRanges(text.size(), how, slice.start, slice.end), how.clip);
    }
    if (!how.caret) return;
    const LineMetrics::Slice slice =
        metrics.sliceAt(how.caretColumn, how.left, how.right, kMarginChunks);
    // Looked up by the caret's column rather than reusing the loop's slices, then drawn with the
    // same offset as the text.
    if (slice.firstChunk != slice.endChunk) {
        QTextLayout* layout = sliceLayout(text, shaping, slice);
        layout->drawCursor(&painter, placed(layout, sliceX(shaping, slice)),
                           static_cast<int>(how.caretColumn - slice.start) + caretShift,
                           how.caretWidth);
    } else {
        // Beside a tab there is no layout to call drawCursor() on, so the caret is a plain
        // rectangle in the pen's colour.
        painter.fillRect(
            QRectF(how.origin.x() + xOfColumn(text, shaping, how.caretColumn, how.left, how.right),
                   top, how.caretWidth, how.height),
            painter.pen().brush());
    }
}

}  // namespace lurrin
