#include "window_kit/window_placement.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "window_kit/twips.h"

namespace lurrin {

namespace {

constexpr double kDesignedPoints = 9.0;

}  // namespace

double layoutScale() {
    const QFont font = QApplication::font();
    // A font given in pixels has no point size of its own until it is matched.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    return std::max(1.0, points / kDesignedPoints);
}

int layoutPixels(int twips) {
    const double scale = layoutScale();
    if (scale == 1.0) return twipsToPixels(twips);
    return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
}

void placeAtTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(layoutPixels(left), layoutPixels(top), layoutPixels(width),
                        layoutPixels(height));
}

void fitWrappedText(QLabel* label) {
    if (layoutScale() == 1.0 || !label->wordWrap()) return;
    const int needed = label->heightForWidth(label->width());
    if (needed > label->height()) label->resize(label->width(), needed);
}

void centreOnScreen(QWidget* window) {
    const QRect available = window->screen()->availableGeometry();
    window->move(available.center() - window->rect().center());
}

}  // namespace lurrin
