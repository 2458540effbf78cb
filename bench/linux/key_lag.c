/* A bare window that notes when each key reaches it: how long xdotool takes from its start until
 * its key arrives, the share of every end-to-end figure that is not the program's. Prints
 * "ready WINDOW" once mapped, then "key MS" for each key. Usage: key_lag */
#include <X11/Xlib.h>
#include <stdio.h>
#include <time.h>

static long long now_ms(void) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) return 1;
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 200, 0,
                                        0, 0);
    XSelectInput(display, window, KeyPressMask);
    XMapWindow(display, window);
    XSync(display, False);
    printf("ready %lu\n", (unsigned long)window);
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != KeyPress) continue;
        printf("key %lld\n", now_ms());
        fflush(stdout);
    }
}
