/* Covers a window with one of its own, uncovers it, and prints the ms until the window draws
 * anything again ("-" when it has not within TIMEOUT_MS): how long an expose waits for an
 * answer. Usage: expose_probe WINDOW TIMEOUT_MS */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include "x_watch.h"

static long long now_ms(void) {
    return clock_ms(CLOCK_MONOTONIC);
}

int main(int argc, char** argv) {
    int event_base, x, y;
    Window target, child;
    XWindowAttributes attributes;
    XSetWindowAttributes cover_attributes;
    if (argc != 3) return 1;
    Display* display = open_damage_display(&event_base);
    if (!display) return 1;
    target = (Window)strtoul(argv[1], NULL, 0);
    const long long timeout = atoll(argv[2]);
    if (!XGetWindowAttributes(display, target, &attributes)) return 1;
    XTranslateCoordinates(display, target, DefaultRootWindow(display), 0, 0, &x, &y, &child);

    /* Unmanaged, so that the window manager neither frames nor places it. */
    cover_attributes.override_redirect = True;
    cover_attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    const Window cover =
        XCreateWindow(display, DefaultRootWindow(display), x, y, (unsigned)attributes.width,
                      (unsigned)attributes.height, 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel, &cover_attributes);
    XSelectInput(display, cover, ExposureMask);
    XMapRaised(display, cover);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.window == cover) break;
    }
    XDamageCreate(display, target, XDamageReportRawRectangles);
    XSync(display, False);
    /* Whatever was drawn while covered is not the answer. */
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
    XUnmapWindow(display, cover);
    XSync(display, False);
    const long long uncovered = now_ms();
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == event_base + XDamageNotify) {
                printf("%lld\n", now_ms() - uncovered);
                return 0;
            }
        }
        const long long left = uncovered + timeout - now_ms();
        if (left <= 0) break;
        struct pollfd descriptor = {ConnectionNumber(display), POLLIN, 0};
        poll(&descriptor, 1, (int)left);
    }
    printf("-\n");
    return 0;
}
