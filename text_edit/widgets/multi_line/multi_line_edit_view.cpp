/*
 * Keeps one shaped view per line and asks it for widths, heights, columns and drawing, passing the
 * line's text and fresh shaping rules with each request. resetViews must have built the views and
 * the advance cache first; viewChanged then sets the scroll ranges, measures what is on screen and
 * leaves the rest to a zero timer. Geometry and painting share the bars' values, the vertical in
 * lines and the horizontal in pixels. The adjusting_ flag keeps a range update, or a scroll made
 * while answering a scroll, from measuring again.
 */
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <utility>

#include "text_edit/widgets/after_repaint.h"
#include "text_edit/widgets/multi_line/multi_line_edit.h"
#include "text_edit/widgets/multi_line/multi_line_edit_detail.h"
#include "window_kit/qt_text.h"

// How the box lays out, measures, scrolls and paints its lines.

namespace lurrin {

using namespace multi_line_edit_detail;

// Rebuilds all that depends on the font: rules, advances, the base height and the views. Callers
// follow it with viewChanged, since the scroll ranges still come from the old widths.
void MultiLineEdit::resetViews() {
    rules_.font = font();
    rules_.device = viewport();
    rules_.option = QTextOption();
    rules_.option.setWrapMode(QTextOption::NoWrap);
    rules_.leadingIncluded = true;
    rules_.blankSeparators = true;
    const QFontMetricsF metrics(rules_.font, viewport());
    // The metrics are captured by value, because the cache lives on after this method's local is
    // gone.
    advances_ = std::make_unique<AdvanceCache>([metrics](char32_t codePoint) {
        const char32_t drawn = shownAs(codePoint);
        return metrics.horizontalAdvance(QString::fromUcs4(&drawn, 1));
    });
    // The height of an empty line is taken from a real layout with leading included, the same
    // setting the rules give to the text, so that both agree.
    QTextLayout empty(QString(), rules_.font, viewport());
    empty.beginLayout();
    QTextLine line = empty.createLine();
    line.setLeadingIncluded(true);
    empty.endLayout();
    baseLineHeight_ = line.height();
    const bool hadLongLine = std::any_of(views_.begin(), views_.end(),
                                         [](const ShapedLine& view) { return view.metrics(); });
    // The exchange moves the old views out whole and leaves views_ empty, so the rebuild below
    // does not wait on tearing down long lines here.
    if (hadLongLine) freeAfterRepaint(std::exchange(views_, {}));
    views_.clear();
    for (std::size_t i = 0; i < lines().lineCount(); ++i) {
        // Views are added in line order, so that views_[i] belongs to line i; the other methods
        // index by line number without a check.
        views_.emplace_back(lines().line(i), shaping(i));
    }
}

void MultiLineEdit::dropLayouts() {
    for (ShapedLine& view : views_) view.dropLayouts();
}

// Refreshes the width in the shared rules on each call, even from const methods, so that a request
// made after a resize sees the new viewport.
LineShaping MultiLineEdit::shaping(std::size_t line) const {
    // As QPlainTextDocumentLayout does: the viewport less both margins.
    rules_.wholeWidth = viewport()->width() - 2 * kMargin;
    LineShaping shaping{rules_, *advances_};
    if (!shownPreedit_.isEmpty() && line == caret().line) {
        // Passed by address, so the result is for immediate use and must not be kept past a change
        // of the preedit.
        shaping.preedit = &shownPreedit_;
        shaping.preeditColumn = caret().column;
    }
    return shaping;
}
// ---- geometry ------------------------------------------------------------------------------

double MultiLineEdit::visibleLeft() const {
    // In text coordinates, where 0 is the start of the text. Unscrolled, the left edge is -4, and
    // a viewport 300 wide ends at 296.
    return horizontalScrollBar()->value() - kMargin;
}
double MultiLineEdit::visibleRight() const {
    return visibleLeft() + viewport()->width();
}

double MultiLineEdit::lineWidth(std::size_t line) const {
    return views_[line].width(lines().line(line), shaping(line));
}

double MultiLineEdit::lineHeight(std::size_t line) const {
    return views_[line].height(lines().line(line), shaping(line), baseLineHeight_);
}

// The top line sits a margin down only while the view is scrolled to the top, as in a
// QPlainTextEdit, which scrolls by whole lines.
double MultiLineEdit::lineTop(std::size_t line) const {
    const auto top = static_cast<std::size_t>(verticalScrollBar()->value());
    double y = top == 0 ? kMargin : 0;
    for (std::size_t i = top; i < line && i < lines().lineCount(); ++i) y += lineHeight(i);
    for (std::size_t i = line; i < top; ++i) y -= lineHeight(i);
    return y;
}

std::size_t MultiLineEdit::lineAtY(double y) const {
    const auto top = static_cast<std::size_t>(verticalScrollBar()->value());
    double bottom = top == 0 ? kMargin : 0;
    // The bar can stand at the line count when not even the last line fits the viewport, hence the
    // limit.
    std::size_t line = std::min(top, lines().lineCount() - 1);
    if (y < bottom) {
        while (line > 0 && y < bottom) bottom -= lineHeight(--line);
        return line;
    }
    for (; line < lines().lineCount(); ++line) {
        bottom += lineHeight(line);
        if (y < bottom) return line;
    }
    return lines().lineCount() - 1;
}

int MultiLineEdit::visibleLineCount() const {
    // A viewport 200 high with lines of 15 gives 196 / 15, so 13. One is the least, so that paging
    // and scrolling by this count still work in a tiny box.
    return std::max(1, static_cast<int>((viewport()->height() - kMargin) / baseLineHeight_));
}

bool MultiLineEdit::isRightToLeft(std::size_t line) const {
    return views_[line].isRightToLeft(lines().line(line));
}

// The result is in text coordinates; callers add the margin and take off the horizontal scroll to
// get a viewport position.
double MultiLineEdit::xOfColumn(TextPos place) const {
    return views_[place.line].xOfColumn(lines().line(place.line), shaping(place.line), place.column,
                                        visibleLeft(), visibleRight());
}

std::size_t MultiLineEdit::columnAtX(std::size_t line, double x) const {
    return views_[line].columnAtX(lines().line(line), shaping(line), x, visibleLeft(),
                                  visibleRight());
}

TextPos MultiLineEdit::placeAt(QPoint point) const {
    const std::size_t line = lineAtY(point.y());
    // Undoes what cursorRect does to an x: the scroll is added and the margin taken off.
    const double x = point.x() + horizontalScrollBar()->value() - kMargin;
    return lines().clamp({line, columnAtX(line, x)});
}

QRect MultiLineEdit::cursorRect() const {
    const double x = xOfColumn(caret()) + kMargin - horizontalScrollBar()->value();
    const double y = lineTop(caret().line);
    return QRectF(x, y, 1, lineHeight(caret().line)).toAlignedRect();
}

QRect MultiLineEdit::characterRect(int offset) const {
    // A negative offset is treated as 0, before the cast would make it huge.
    const TextPos place = lines().placeAt(static_cast<std::size_t>(std::max(0, offset)));
    const TextPos next =
        lines().clamp({place.line, nextCodePoint(lines().line(place.line), place.column)});
    const double left = xOfColumn(place) + kMargin - horizontalScrollBar()->value();
    const double right = xOfColumn(next) + kMargin - horizontalScrollBar()->value();
    // In right-to-left text the next character lies to the left, so the edges are put in order and
    // the width made positive.
    return QRectF(std::min(left, right), lineTop(place.line), std::abs(right - left),
                  lineHeight(place.line))
        .toAlignedRect();
}

int MultiLineEdit::offsetAt(const QPoint& viewportPoint) const {
    return static_cast<int>(lines().offsetOf(placeAt(viewportPoint)));
}
// ---- scrolling and painting --------------------------------------------------------------------

void MultiLineEdit::ensureCursorVisible() {
    // May be reached before the views are built, when there is no geometry to ask.
    if (lines().lineCount() == 0 || views_.empty()) return;
    QScrollBar* vbar = verticalScrollBar();
    const auto line = static_cast<int>(caret().line);
    if (line < vbar->value()) {
        vbar->setValue(line);
    } else if (lineTop(caret().line) + lineHeight(caret().line) > viewport()->height()) {
        vbar->setValue(line - visibleLineCount() + 1);
    }
    const QRect visible = viewport()->rect();
    const QRect caret = cursorRect();
    if (caret.left() < visible.left() || caret.right() > visible.right()) {
        // Centred, as a QPlainTextEdit does it.
        QScrollBar* hbar = horizontalScrollBar();
        // A caret at 500 in the viewport, scrolled by 100 and 300 wide, gives 450, which puts it
        // at 150. The bar limits the value to its own range.
        hbar->setValue(caret.center().x() + hbar->value() - visible.width() / 2);
    }
}

void MultiLineEdit::restartBlinking() {
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The caret is lit at once, so it does not vanish for half a period after a restart.
    cursorOn_ = hasFocus();
    // A flash time of 0 means no blinking, and 1 would halve to a timer of 0; the caret then stays
    // lit.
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
        std::min(static_cast<std::size_t>(verticalScrollBar()->value()), lines().lineCount() - 1);
    // True widths can bring other chunks onto the screen, so the pass is repeated until nothing
    // changes, but three times at most to bound the work.
    for (int round = 0; round < 3; ++round) {
        double shift = 0;
        bool changed = false;
        const double left = visibleLeft();
        double y = lineTop(first);
        for (std::size_t line = first; line < lines().lineCount() && y < viewport()->height();
             ++line) {
            y += lineHeight(line);
            // One line decides how far the view follows; the caret's line is enough.
            double growth = 0;
            if (views_[line].measure(lines().line(line), shaping(line), left, visibleRight(),
                                     &growth)) {
                changed = true;
            }
            if (line == caret().line) shift += growth;
        }
        if (!changed) break;
        // The range comes first: a bar limits a new value to its range, so a shift to the right
        // could be cut short by the old one.
        updateScrollBars();
        if (std::lround(shift) != 0) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                            static_cast<int>(std::lround(shift)));
        }
    }
}

void MultiLineEdit::updateScrollBars() {
    if (views_.empty()) return;
    // Setting a range can move the value and so call scrollContentsBy. The flag turns that into a
    // plain repaint, and the saved value lets a caller that had set it keep it set.
    const bool wasAdjusting = adjusting_;
    adjusting_ = true;
    const int width = viewport()->width();
    double widest = 0;
    for (std::size_t line = 0; line < lines().lineCount(); ++line) {
        widest = std::max(widest, lineWidth(line));
    }
    // As QPlainTextDocumentLayout: never narrower than the viewport.
    const double documentWidth = std::max<double>(width, widest + 2 * kMargin);
    QScrollBar* hbar = horizontalScrollBar();
    // A widest line of 500 makes the document 508, so a viewport 300 wide can scroll by 208.
    hbar->setRange(0, static_cast<int>(documentWidth) - width);
    hbar->setPageStep(width);

    // The vertical bar counts lines: the most that fit below the top one, counted from the end.
    const double room = viewport()->height() - kMargin - 1;
    double y = kMargin;
    int fitting = 0;
    for (std::size_t line = lines().lineCount(); line-- > 0;) {
        y += lineHeight(line);
        if (y > room) break;
        ++fitting;
    }
    QScrollBar* vbar = verticalScrollBar();
    // For a viewport 200 high the room is 195. From 4, twelve lines of 15 reach 184 and a
    // thirteenth 199, so 12 fit and 20 lines scroll to 8.
    vbar->setRange(0, std::max(0, static_cast<int>(lines().lineCount()) - fitting));
    vbar->setPageStep(fitting);
    adjusting_ = wasAdjusting;
}

// The ranges are set before measuring, since measuring may scroll within them.
void MultiLineEdit::viewChanged() {
    updateScrollBars();
    measureVisible();
    viewport()->update();
    updateMicroFocus();
    // A running timer looks through all the views itself, so it need not be started again.
    if (pendingTimer_.isActive()) return;
    for (const ShapedLine& view : views_) {
        if (view.metrics() && view.metrics()->pendingUnits() > 0) {
            // A timeout of 0 fires once the waiting events are handled, so keys and paints come in
            // between.
            pendingTimer_.start(0, this);
            return;
        }
    }
}

void MultiLineEdit::measurePending() {
    // A few milliseconds of work at a time, so that a key waits for no more.
    constexpr std::size_t kUnitsAtATime = std::size_t{1} << 18;
    // Takes the first line with unmeasured text and returns after one portion; the next tick
    // starts the search over. The timer stops when a full search finds none.
    for (std::size_t line = 0; line < views_.size(); ++line) {
        const LineMetrics* metrics = views_[line].metrics();
        if (!metrics || metrics->pendingUnits() == 0) continue;
        views_[line].measureFurther(lines().line(line), shaping(line), kUnitsAtATime);
        updateScrollBars();
        return;
    }
    pendingTimer_.stop();
}

// The distances are not used: the viewport is repainted whole, since the vertical bar moves by
// lines and not pixels.
void MultiLineEdit::scrollContentsBy(int /*dx*/, int /*dy*/) {
    if (adjusting_) {
        viewport()->update();
        return;
    }
    adjusting_ = true;
    // Measuring may move the horizontal bar and come back here; the flag ends that inner call
    // early.
    measureVisible();
    adjusting_ = false;
    viewport()->update();
    updateMicroFocus();
}

void MultiLineEdit::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's width is part of the shaping rules, so layouts made for the old one have to
    // go before anything is measured.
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
        resetViews();
        viewChanged();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        // Colours are looked up while painting, so no layout is touched.
        viewport()->update();
    }
}

void MultiLineEdit::paintLine(QPainter& painter, std::size_t line, double y, const QRect& clip) {
    LinePainting how;
    how.origin = QPointF(kMargin - horizontalScrollBar()->value(), y);
    how.left = visibleLeft();
    how.right = visibleRight();
    how.height = baseLineHeight_;
    // Hidden while another control has the focus, as a Windows edit box hides it.
    if (hasSelection() && input_.selectionShown()) {
        const TextPos low = std::min(caret(), anchorPlace());
        const TextPos high = std::max(caret(), anchorPlace());
        if (line >= low.line && line <= high.line) {
            // A selection that goes on past the line's end takes its break too, one unit more.
            how.selectionFrom = line == low.line ? low.column : 0;
            how.selectionTo = line == high.line ? high.column : lines().line(line).size() + 1;
        }
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        how.highlight = palette().brush(group, QPalette::Highlight);
        how.highlightedText = palette().brush(group, QPalette::HighlightedText);
    }
    // Not over a selection, as a QPlainTextEdit hides it there.
    how.caret = cursorOn_ && caret().line == line && !hasSelection();
    how.caretColumn = caret().column;
    how.clip = clip;
    views_[line].draw(painter, lines().line(line), shaping(line), how);
}

void MultiLineEdit::paintEvent(QPaintEvent* event) {
    if (views_.empty()) return;
    QPainter painter(viewport());
    QRect clip = event->rect();
    // Keeps the right margin clear of a selection, as a QPlainTextEdit does.
    double widest = 0;
    // Computes the document's width as updateScrollBars does; the two must agree for the margin to
    // end up at the right place when scrolled fully.
    for (std::size_t line = 0; line < lines().lineCount(); ++line) {
        widest = std::max(widest, lineWidth(line));
    }
    const double documentWidth = std::max<double>(viewport()->width(), widest + 2 * kMargin);
    // With a viewport of 300, a widest line of 500 and the bar at 208, this is -208 + 508 - 4 + 1,
    // or 297.
    const int maxX =
        static_cast<int>(-horizontalScrollBar()->value() + documentWidth - kMargin + 1);
    clip.setRight(std::min(clip.right(), maxX));
    painter.setClipRect(clip);
    painter.setPen(palette().text().color());

    const std::size_t top =
        std::min(static_cast<std::size_t>(verticalScrollBar()->value()), lines().lineCount() - 1);
    double y = lineTop(top);
    for (std::size_t line = top; line < lines().lineCount(); ++line) {
        const double height = lineHeight(line);
        // Lines outside the clip are not drawn, but their height still counts for the ones below.
        if (y + height >= clip.top() && y <= clip.bottom()) paintLine(painter, line, y, clip);
        y += height;
        if (y > viewport()->height()) break;
    }
}
}  // namespace lurrin
