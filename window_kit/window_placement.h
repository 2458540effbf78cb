#pragma once

class QLabel;
class QWidget;

namespace lurrin {

// The windows are laid out in twips for a 9 pt window font. As Windows enlarges a twips layout
// with the logical DPI, a larger window font here gets a layout larger by the same ratio, so
// that the texts in it still fit; a smaller font keeps the designed layout, whose fixed-size
// fonts would not fit a smaller one. At 9 pt this is exactly 1.
double layoutScale();

// A fixed point size of the designed layout at layoutScale(), as Windows grows fixed point sizes
// with the logical DPI, so that a text with a font of its own grows with its control.
double layoutPoints(double points);

// Twips to device-independent pixels at layoutScale(): 15 twips a pixel at 9 pt.
int layoutPixels(int twips);

// Places every control at its designed twips; a button whose caption would not fit inside its
// frame, as the font engine draws it, grows about its centre until it does.
void placeAtTwips(QWidget* widget, int left, int top, int width, int height);

// A wrapped text may need a line more than its box holds, as a font's widths do not grow exactly
// with its size, and a font engine that rounds each advance to whole pixels (Windows') widens a
// line by a few; its label then grows downwards to fit it.
void fitWrappedText(QLabel* label);

// Centre a window that has its final size, before it is first shown: its outer frame on the
// work area of its screen, or on its owner's outer frame. Where the window manager adds the
// frame only once the window is shown, the window is centred again as soon as its frame is
// known.
void centreOnScreen(QWidget* window);
void centreOnOwner(QWidget* window, const QWidget* owner);

}  // namespace lurrin
