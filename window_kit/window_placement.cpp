#include "window_kit/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "window_kit/twips.h"
#include "window_kit/wrapping_button.h"

namespace lurrin {

namespace {

QSize frameMargins(const QWidget* window) {
    return window->frameGeometry().size() - window->size();
}

// Where the top left corner of a frame of `frame` size goes for the frame to be centred on
// `area`; a window's move() places its frame. A frame larger than the area keeps its title bar
// at the area's top and its left edge at the area's left, where the user can reach both.
QPoint centredFramePosition(const QRect& area, QSize frame) {
    const QPoint centred = area.center() - QRect(QPoint(), frame).center();
    return QPoint(std::max(centred.x(), area.left()), std::max(centred.y(), area.top()));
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

// Where a caption's ink falls when it is drawn centred in `area` with `flags`: the union of its
// lines' tight extents, as the style lays the lines out.
QRect captionInk(const QFontMetrics& metrics, const QString& caption, const QRect& area,
                 bool wraps) {
    QString plain = caption;
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    QStringList lines;
    if (wraps) {
        // As Qt::TextWordWrap breaks it: at spaces, a word wider than the area left whole.
        QString line;
        for (const QString& word : plain.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > area.width()) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.push_back(line);
    } else {
        lines.push_back(plain);
    }
    const int blockTop = area.top() + (area.height() - int(lines.size()) * metrics.height() -
                                       (int(lines.size()) - 1) * metrics.leading()) /
                                          2;
    QRect ink;
    for (int i = 0; i < lines.size(); ++i) {
        const int left = area.left() + (area.width() - metrics.horizontalAdvance(lines[i])) / 2;
        const int baseline = blockTop + i * metrics.lineSpacing() + metrics.ascent();
        ink |= metrics.tightBoundingRect(lines[i]).translated(left, baseline);
    }
    return ink;
}

// Where a caption's ink really falls when it is drawn into `area` with `flags`: drawn alone in
// the button's font, by the font engine that paints it, with room all round for what spills.
// The engine's own glyph boxes and advances may differ from its pixels by one (Windows' engine
// rounds advances to whole pixels and smooths past its boxes), so the pixels are counted.
QRect paintedInk(const QPushButton* button, const QRect& area, int flags) {
    const int margin = 2 * button->fontMetrics().height();
    QImage picture(area.size() + QSize(2 * margin, 2 * margin),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setFont(button->font());
        painter.setPen(Qt::black);
        // Unclipped: drawText clips a text that overflows its rectangle, and the overflow is
        // what is measured here.
        painter.drawText(QRect(QPoint(margin, margin), area.size()), flags | Qt::TextDontClip,
                         button->text());
    }
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom))
        .translated(area.topLeft() - QPoint(margin, margin));
}

// How much wider and taller, both even, `area` must grow about its centre to hold `ink`.
QSize growthToHold(const QRect& area, const QRect& ink) {
    if (ink.isEmpty()) return {};
    return {2 * std::max({0, area.left() - ink.left(), ink.right() - area.right()}),
            2 * std::max({0, area.top() - ink.top(), ink.bottom() - area.bottom()})};
}

// The designed buttons hold their captions with a pixel or two to spare, and a font's widths do
// not grow exactly with its size: a caption that would reach into its button's frame, or touch
// it, grows the button about its centre until its ink keeps a pixel clear of the frame all
// round, as a Windows caption keeps inside the focus rectangle. Across, the tight extents measured
// here may fall a pixel short of the smoothed ink, hence a second pixel at the sides; and the
// pixels the caption really paints must keep their pixel clear too.
void fitCaption(QPushButton* button) {
    if (button->text().isEmpty()) return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const bool wraps = qobject_cast<WrappingButton*>(button) != nullptr;
    const QRect area = contents.adjusted(2, 1, -2, -1);
    const QSize estimated =
        growthToHold(area, captionInk(button->fontMetrics(), button->text(), area, wraps));
    // Laid out as the button paints it: wrapped across the whole contents rectangle.
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | (wraps ? Qt::TextWordWrap : 0);
    const QSize painted =
        growthToHold(contents.adjusted(1, 1, -1, -1), paintedInk(button, contents, flags));
    const int wider = std::max(estimated.width(), painted.width());
    const int taller = std::max(estimated.height(), painted.height());
    if (wider == 0 && taller == 0) return;
    button->setGeometry(
        button->geometry().adjusted(-wider / 2, -taller / 2, wider / 2, taller / 2));
}

}  // namespace

double layoutScale() {
    const QFont font = QApplication::font();
    // A font given in pixels has no point size of its own until it is matched.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    return std::max(1.0, points / kDesignedPoints);
}

double layoutPoints(double points) {
    return points * layoutScale();
}

int layoutPixels(int twips) {
    const double scale = layoutScale();
    if (scale == 1.0) return twipsToPixels(twips);
    return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
}

void placeAtTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(layoutPixels(left), layoutPixels(top), layoutPixels(width),
                        layoutPixels(height));
    if (auto* button = qobject_cast<QPushButton*>(widget)) fitCaption(button);
    if (auto* label = qobject_cast<QLabel*>(widget)) fitWrappedText(label);
}

void fitWrappedText(QLabel* label) {
    if (!label->wordWrap()) return;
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
