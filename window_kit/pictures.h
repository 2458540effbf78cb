#pragma once

#include <QIcon>
#include <QPixmap>

class QWidget;

namespace lurrin {

// The application icon with every size it is drawn in, 32 to 256 pixels, so that a window
// manager or a HiDPI screen picks a drawn size instead of enlarging the 32-pixel one.
QIcon appIcon();

// The logo, 222 x 60 pixels at its natural size. On a screen of more than one device pixel
// to a pixel it is the 444 x 120 drawing of it, shown at the same size.
QPixmap logoPicture(const QWidget* shownOn);

// What the logo says, for screen readers.
QString logoName();

}  // namespace lurrin
