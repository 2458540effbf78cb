/* Preloaded into the program under test: every request to own an X selection is dropped
 * before it reaches the server, so the display refuses the program the clipboard outright. */
#include <stdint.h>

typedef struct xcb_connection_t xcb_connection_t;
typedef struct {
    unsigned int sequence;
} xcb_void_cookie_t;

xcb_void_cookie_t xcb_set_selection_owner(xcb_connection_t* connection, uint32_t owner,
                                          uint32_t selection, uint32_t time) {
    (void)connection;
    (void)owner;
    (void)selection;
    (void)time;
    xcb_void_cookie_t none = {0};
    return none;
}
