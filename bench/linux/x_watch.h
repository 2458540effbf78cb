/* What the X helpers of the end-to-end benchmarks share: the display with the DAMAGE extension,
 * its errors ignored so that a window may vanish under them, and a clock in ms. */
#ifndef LURRIN_BENCH_X_WATCH_H
#define LURRIN_BENCH_X_WATCH_H

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <time.h>

/* A watched window may be destroyed at any time; its errors are no reason to stop. */
static int ignore(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

/* The display, or NULL without one or without the DAMAGE extension; its DAMAGE events' types
 * start at *event_base. */
static Display* open_damage_display(int* event_base) {
    int error_base;
    Display* display = XOpenDisplay(NULL);
    if (!display || !XDamageQueryExtension(display, event_base, &error_base)) return NULL;
    XSetErrorHandler(ignore);
    return display;
}

/* CLOCK_REALTIME where the time is compared with the shell's `date`, CLOCK_MONOTONIC where only
 * differences count. */
static long long clock_ms(clockid_t clock) {
    struct timespec now;
    clock_gettime(clock, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

#endif
