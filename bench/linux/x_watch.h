/* What the X helpers of the end-to-end benchmarks share: an error handler that lets a window
 * vanish under them, and a clock in ms. */
#ifndef LURRIN_BENCH_X_WATCH_H
#define LURRIN_BENCH_X_WATCH_H

#include <X11/Xlib.h>
#include <time.h>

/* A watched window may be destroyed at any time; its errors are no reason to stop. */
static int ignore(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

/* CLOCK_REALTIME where the time is compared with the shell's `date`, CLOCK_MONOTONIC where only
 * differences count. */
static long long clock_ms(clockid_t clock) {
    struct timespec now;
    clock_gettime(clock, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

#endif
