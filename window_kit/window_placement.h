#pragma once

class QWidget;

namespace lurrin {

// Places every control at its designed twips.
void placeAtTwips(QWidget* widget, int left, int top, int width, int height);

// Centres a window that has its final size on its screen, before it is first shown.
void centreOnScreen(QWidget* window);

}  // namespace lurrin
