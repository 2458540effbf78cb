#include "platform/native_window.h"

namespace lurrin::platform {

// The window manager takes a splash's type as it is, and gives it the focus on its own.
void ownByAHiddenWindowAsItShows(const void*) {}

// An X11 window manager draws the close button, and offers no way to grey it alone.
void greyCloseButton(NativeWindow) {}

}  // namespace lurrin::platform
