#include "window_kit/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "window_kit/twips.h"

namespace lurrin {

namespace {

QSize frameMargins(const QWidget* window) {
    return window->frameGeometry().size() - window->size();
}

// Where the top left corner of a frame of `frame` size goes for the frame to be centred on
// `area`; a window's move() places its frame.
QPoint centredFramePosition(const QRect& area, QSize frame) {
    return area.center() - QRect(QPoint(), frame).center();
}

// Centres a window's frame on the area once the frame is known: when the window is shown, or,
// where the window manager adds the frame later, at the first move or resize after that. Later
// moves are the user's own and left alone.
class CentreWhenFramed : public QObject {
public:
    CentreWhenFramed(QWidget* window, const QRect& area) : QObject(window), area_(area) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        const bool shownOrMoved =
            type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize;
        if (shownOrMoved && window->isVisible() && !frameMargins(window).isNull()) {
            window->removeEventFilter(this);
            const QPoint wanted = centredFramePosition(area_, window->frameGeometry().size());
            if (window->pos() != wanted) window->move(wanted);
            deleteLater();
        }
        return false;
    }

private:
    QRect area_;
};

void centreFrameOn(QWidget* window, const QRect& area, QSize margins) {
    window->move(centredFramePosition(area, window->size() + margins));
    if (!window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        new CentreWhenFramed(window, area);
    }
}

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
    // Nothing tells the frame before the window is shown: the first guess is no frame.
    centreFrameOn(window, window->screen()->availableGeometry(), QSize(0, 0));
}

void centreOnOwner(QWidget* window, const QWidget* owner) {
    // The owner is framed already, and the window will most likely get a frame like it.
    centreFrameOn(window, owner->frameGeometry(), frameMargins(owner));
}

}  // namespace lurrin
