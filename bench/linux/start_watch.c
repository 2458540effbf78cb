/* Watches every window created on the display and prints, for each rectangle drawn on one of
 * them, a line with the time it came, the window, its owner's process id and its title:
 *   damage MS WINDOW PID X Y WIDTH HEIGHT TITLE
 * The start-up benchmark reads the first paint of each program off these. Usage: start_watch */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <stdlib.h>
#include "x_watch.h"

static long long now_ms(void) {
    return clock_ms(CLOCK_REALTIME);
}

static long window_pid(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = 0;
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1 && format == 32) {
        pid = (long)*(unsigned long*)data;
    }
    if (data) XFree(data);
    return pid;
}

int main(void) {
    int event_base;
    Display* display = open_damage_display(&event_base);
    if (!display) return 1;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
            continue;
        }
        if (event.type != event_base + XDamageNotify) continue;
        const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
        const long long at = now_ms();
        char* title = NULL;
        XFetchName(display, damage->drawable, &title);
        printf("damage %lld 0x%lx %ld %d %d %d %d %s\n", at, (unsigned long)damage->drawable,
               window_pid(display, damage->drawable), damage->area.x, damage->area.y,
               damage->area.width, damage->area.height, title ? title : "");
        if (title) XFree(title);
        fflush(stdout);
    }
}
