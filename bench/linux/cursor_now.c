/* Prints the serial number and the name (or "-") of the cursor now shown on the screen, as the
 * XFIXES extension reports them: a step that puts up another cursor changes the serial.
 * Usage: cursor_now */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void) {
    int event_base, error_base;
    Display* display = XOpenDisplay(NULL);
    if (!display || !XFixesQueryExtension(display, &event_base, &error_base)) return 1;
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor) return 1;
    printf("%lu %s\n", cursor->cursor_serial, cursor->name && *cursor->name ? cursor->name : "-");
    XFree(cursor);
    return 0;
}
