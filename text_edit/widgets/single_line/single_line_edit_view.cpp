#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

#include "text_edit/core/line_store.h"
#include "text_edit/widgets/single_line/single_line_edit.h"

// How the box lays out, scrolls and paints its line: QLineEdit's geometry, QLineEdit's drawing
// for a text of ordinary length, and the slices of a long text drawn the same way.

namespace lurrin {

namespace {

// QLineEdit's room between the text area and the text.
constexpr int kVerticalMargin = 1;
constexpr int kHorizontalMargin = 2;

}  // namespace

void SingleLineEdit::resetLayout() {
    rules_.font = font();
    rules_.device = this;
    // As QLineEdit lays its text out: the direction taken from the text, trailing spaces
    // counted, as wide as it takes.
    rules_.option = QTextOption();
    rules_.option.setTextDirection(Qt::LayoutDirectionAuto);
    rules_.option.setFlags(QTextOption::IncludeTrailingSpaces);
    rules_.wholeWidth = -1;
    rules_.leadingIncluded = false;
    rules_.blankControls = true;
    rules_.wholePixelSlices = true;
    // A paste leaves the caret at the end of what may be millions of characters: the box shows
    // their last stretch only.
    rules_.tailFirst = true;
    const QFontMetricsF metrics(rules_.font, this);
    advances_ = std::make_unique<AdvanceCache>([metrics](char32_t codePoint) {
        return metrics.horizontalAdvance(QString::fromUcs4(&codePoint, 1));
    });
    QTextLayout empty(QString(), rules_.font, this);
    empty.beginLayout();
    const QTextLine emptyLine = empty.createLine();
    empty.endLayout();
    longAscent_ = emptyLine.ascent();
    longHeight_ = emptyLine.height();
    view_ = ShapedLine(line(), shaping());
}

LineShaping SingleLineEdit::shaping() const {
    LineShaping shaping{rules_, *advances_};
    if (!shownPreedit_.isEmpty()) {
        shaping.preedit = &shownPreedit_;
        shaping.preeditColumn = caret();
    }
    return shaping;
}

void SingleLineEdit::initStyleOption(QStyleOptionFrame* option) const {
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    option->features = QStyleOptionFrame::None;
}

QRect SingleLineEdit::contentsArea() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
}

Qt::LayoutDirection SingleLineEdit::textDirection() const {
    // An empty box has no direction of its own, as in a QLineEdit.
    if (line().empty()) return Qt::LayoutDirectionAuto;
    return view_.isRightToLeft(line()) ? Qt::RightToLeft : Qt::LeftToRight;
}

Qt::Alignment SingleLineEdit::visualAlignment() const {
    return QStyle::visualAlignment(textDirection(), alignment_);
}

int SingleLineEdit::lineTop(const QRect& area) const {
    const int height = fontMetrics().height();
    switch (visualAlignment() & Qt::AlignVertical_Mask) {
        case Qt::AlignBottom:
            return area.y() + area.height() - height - kVerticalMargin;
        case Qt::AlignTop:
            return area.y() + kVerticalMargin;
        default:
            return area.y() + (area.height() - height + 1) / 2;
    }
}

int SingleLineEdit::lineHeight() const {
    return static_cast<int>(view_.height(line(), shaping(), longHeight_));
}

double SingleLineEdit::viewLeft() const {
    return hscroll_ - kHorizontalMargin;
}

double SingleLineEdit::viewRight() const {
    return viewLeft() + contentsArea().width();
}

double SingleLineEdit::xOfColumn(std::size_t column) const {
    return view_.xOfColumn(line(), shaping(), column, viewLeft(), viewRight());
}

std::size_t SingleLineEdit::columnAtX(int widgetX) const {
    const double x = widgetX - (contentsArea().x() - hscroll_ + kHorizontalMargin);
    return std::min(view_.columnAtX(line(), shaping(), x, viewLeft(), viewRight()), line().size());
}

int SingleLineEdit::offsetAt(const QPoint& point) const {
    return static_cast<int>(columnAtX(point.x()));
}

QRect SingleLineEdit::cursorRect() const {
    const QRect area = contentsArea();
    const int x = static_cast<int>(std::lround(xOfColumn(caret())));
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth);
    // Raised or lowered with the line, whose baseline stays where the font puts it.
    const int shift = static_cast<int>(std::lround(view_.ascent(line(), shaping(), longAscent_))) -
                      fontMetrics().ascent();
    return QRect(x - 5, 0, width + 9, lineHeight() + 1)
        .translated(area.x() - hscroll_ + kHorizontalMargin, lineTop(area) - shift);
}

QRect SingleLineEdit::characterRect(int offset) const {
    const auto column = std::min(static_cast<std::size_t>(std::max(0, offset)), line().size());
    const QRect area = contentsArea();
    const double origin = area.x() - hscroll_ + kHorizontalMargin;
    const double left = origin + xOfColumn(column);
    const double right = origin + xOfColumn(nextCodePoint(line(), column));
    return QRectF(std::min(left, right), lineTop(area), std::abs(right - left), lineHeight())
        .toAlignedRect();
}

// QLineEdit's rule, applied on each paint from where the last one left the view: a text that
// fits is aligned; one that does not keeps the caret in view and the view on the text. In a long
// text the caret's x comes from the slice on screen, and the chunks that come into view are
// shaped and their true widths taken; either can move the caret, so the rule is applied again
// until nothing moves.
void SingleLineEdit::updateScroll() {
    const int width = contentsArea().width() - 2 * kHorizontalMargin;
    const Qt::Alignment horizontal = visualAlignment() & Qt::AlignHorizontal_Mask;
    double previous = hscroll_;
    for (int round = 0; round < 6; ++round) {
        const int caretX = static_cast<int>(std::lround(xOfColumn(caret())));
        // A long text ends where its caret would stand at the end, which the slice on screen
        // decides, rather than at the sum of its chunks' widths.
        const double end =
            view_.metrics() ? xOfColumn(line().size()) : view_.width(line(), shaping());
        const int used = static_cast<int>(std::lround(end)) + 1;
        const int last = static_cast<int>(std::lround(previous));
        int scroll = hscroll_;
        if (used <= width) {
            if (horizontal & Qt::AlignRight) {
                scroll = used - width + 1;
            } else if (horizontal & Qt::AlignHCenter) {
                scroll = (used - width) / 2;
            } else {
                scroll = 0;
            }
        } else if (caretX - last >= width) {
            scroll = caretX - width + 1;
        } else if (caretX - last < 0 && last < used) {
            scroll = caretX;
        } else if (used - last < width) {
            scroll = used - width + 1;
        } else {
            scroll = std::max(0, last);
        }
        const bool moved = scroll != hscroll_;
        hscroll_ = scroll;
        double growth = 0;
        const bool measured = view_.measure(line(), shaping(), viewLeft(), viewRight(), &growth);
        // What lay left of the view grew: where the view was moves with it.
        previous += growth;
        if (!moved && !measured) break;
    }
}

void SingleLineEdit::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = contentsArea();
    painter.setClipRect(area);
    updateScroll();

    const QFontMetrics metrics = fontMetrics();
    LinePainting how;
    how.origin = QPointF(area.x() + kHorizontalMargin - hscroll_, lineTop(area));
    how.baseline = metrics.ascent();
    how.left = viewLeft();
    how.right = viewRight();
    how.height = longHeight_;
    const QPalette& colours = palette();
    // Hidden while another control has the focus, as a Windows edit box hides it.
    if (hasSelectedText() && input_.selectionShown()) {
        how.selectionFrom = std::min(anchorColumn(), caret());
        how.selectionTo = std::max(anchorColumn(), caret());
        how.highlight = colours.brush(QPalette::Highlight);
        how.highlightedText = colours.brush(QPalette::HighlightedText);
    }
    how.caret = cursorVisible_ && blinkOn_ && !preeditHidesCaret_;
    how.caretColumn = caret();
    how.caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel);
    how.clip = area;
    painter.setPen(colours.text().color());
    view_.draw(painter, line(), shaping(), how);
}

QSize SingleLineEdit::sizeHint() const {
    ensurePolished();
    const QFontMetrics metrics(font());
    const int height = std::max(metrics.height(), 14) + 2 * kVerticalMargin;
    const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * kHorizontalMargin;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &panel, QSize(width, height), this);
}

QSize SingleLineEdit::minimumSizeHint() const {
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int height = metrics.height() + std::max(2 * kVerticalMargin, metrics.leading());
    const int width = metrics.maxWidth();
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &panel, QSize(width, height), this);
}

void SingleLineEdit::updateCursorVisibility() {
    if (!shownPreedit_.isEmpty()) return;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const bool visible =
        hasFocus() && (!hasSelectedText() ||
                       style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &panel, this));
    if (visible == cursorVisible_) return;
    cursorVisible_ = visible;
    update(cursorRect());
}

void SingleLineEdit::restartBlinking() {
    blinkOn_ = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flashTime >= 2) {
        blinkTimer_.start(flashTime / 2, this);
    } else {
        blinkTimer_.stop();
    }
    if (cursorVisible_) update(cursorRect());
}

}  // namespace lurrin
