/*
 * Draws label text in a colour of its own and keeps it readable when the theme's background is too
 * close to that colour. The constructor stores the colour in the label's palette; each paint reads
 * it back and weighs it against the current background, so a changed palette counts from the next
 * paint. Where needed, the designed background is filled in behind the text before QLabel draws
 * over it.
 */
#include "window_kit/fixed_colour_label.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lurrin {

namespace {

double relativeLuminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The added 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

FixedColourLabel::FixedColourLabel(const QString& text, const QColor& colour, QWidget* parent)
    : QLabel(text, parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

QRect FixedColourLabel::textRect() const {
    const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    const QRect inside = contentsRect();
    return fontMetrics().boundingRect(inside, flags, text()).intersected(inside);
}

void FixedColourLabel::paintEvent(QPaintEvent* event) {
    const QColor designed = QColor::fromRgb(kDesignedBackground);
    const QColor ink = palette().color(QPalette::WindowText);
    // A colour that is unreadable on the designed background too, such as white, gets no patch,
    // since it would not help.
    if (!text().isEmpty() &&
        contrastRatio(ink, palette().color(QPalette::Window)) < kReadableContrast &&
        contrastRatio(ink, designed) >= kReadableContrast) {
        QPainter painter(this);
        painter.fillRect(textRect(), designed);
    }
    QLabel::paintEvent(event);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text,
                  std::optional<QColor> colour) {
    auto* label = colour ? new FixedColourLabel(text, *colour, parent) : new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace lurrin
