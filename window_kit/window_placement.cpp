#include "window_kit/window_placement.h"

#include <QScreen>
#include <QWidget>

#include "window_kit/twips.h"

namespace lurrin {

void placeAtTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                        twipsToPixels(height));
}

void centreOnScreen(QWidget* window) {
    const QRect available = window->screen()->availableGeometry();
    window->move(available.center() - window->rect().center());
}

}  // namespace lurrin
