#pragma once

class QWidget;

namespace lurrin {

// Places every control at its designed twips.
void placeAtTwips(QWidget* widget, int left, int top, int width, int height);

// Centre a window that has its final size, before it is first shown: its outer frame on the
// work area of its screen, or on its owner's outer frame. Where the window manager adds the
// frame only once the window is shown, the window is centred again as soon as its frame is
// known.
void centreOnScreen(QWidget* window);
void centreOnOwner(QWidget* window, const QWidget* owner);

}  // namespace lurrin
