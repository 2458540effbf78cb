#pragma once

#include <cstdint>

namespace lurrin::platform {

// A top-level window as the system names it: an HWND on Windows, an X11 window id elsewhere.
using NativeWindow = std::uintptr_t;

// For a window that shows no taskbar button and must still get the focus as it shows: to be
// handed each of the window's native messages (a QWidget's nativeEvent). On Windows, as the
// window is about to show, it becomes a pop-up owned by a hidden window of the program's own
// instead of a tool window: an owned window has no taskbar button either, and the window
// manager under Wine gives an owned pop-up the focus, where it passes over a tool window.
// It must happen then, since Qt sets the owner afresh as it shows a window. Elsewhere nothing:
// the window manager takes the window's type as it is.
void ownByAHiddenWindowAsItShows(const void* nativeMessage);

// Greys the close button in the window's title bar and the Close of its system menu, for a
// box that a close request does not answer. Where the window manager draws the title bar (X11)
// nothing: it cannot drop the close button alone, and the box ignores the request instead.
void greyCloseButton(NativeWindow window);

}  // namespace lurrin::platform
