/* Prints one line for each rectangle drawn on a window, with the time it came:
 *   damage X Y WIDTH HEIGHT MS
 * "Painted" in the end-to-end benchmarks is read off these. Usage: damage_watch WINDOW */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <stdlib.h>
#include "x_watch.h"

static long long now_ms(void) {
    return clock_ms(CLOCK_REALTIME);
}

int main(int argc, char** argv) {
    int event_base;
    if (argc != 2) return 1;
    Display* display = open_damage_display(&event_base);
    if (!display) return 1;
    XDamageCreate(display, (Window)strtoul(argv[1], NULL, 0), XDamageReportRawRectangles);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != event_base + XDamageNotify) continue;
        const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
        printf("damage %d %d %d %d %lld\n", damage->area.x, damage->area.y, damage->area.width,
               damage->area.height, now_ms());
        fflush(stdout);
    }
}
