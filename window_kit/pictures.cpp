/*
 * Loads the icon and logo from Qt resources, choosing the logo by the pixel ratio of a widget that
 * must not be null.
 */
#include "window_kit/pictures.h"

#include <QWidget>

namespace lurrin {

QIcon appIcon() {
    QIcon icon(QStringLiteral(":/lurrin.png"));
    for (const int size : {48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/lurrin-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QPixmap logoPicture(const QWidget* shownOn) {
    if (shownOn->devicePixelRatioF() <= 1.0) return QPixmap(QStringLiteral(":/logo.jpg"));
    QPixmap sharp(QStringLiteral(":/logo@2x.jpg"));
    // This ratio describes the picture, not the screen, so it stays 2 even on a 1.5 screen.
    sharp.setDevicePixelRatio(2.0);
    return sharp;
}

QString logoName() {
    return QStringLiteral("LURRIN, meta tag composer");
}

}  // namespace lurrin
