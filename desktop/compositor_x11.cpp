// Whether a compositing manager draws the X11 screen, asked through xcb.
#include "compositor.h"
#include "x11.h"

#include <cstdlib>
#include <string>

bool X11ScreenIsComposited() {
    xcb_connection_t* const c = x11Connection();
    if (c == nullptr) {
        return false;
    }
    // Qt shows its windows on the display name's screen, as xcb_connect chose it.
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        screen = 0;
    }
    std::free(host);
    const xcb_atom_t selection = atom(c, "_NET_WM_CM_S" + std::to_string(screen), true);
    if (selection == XCB_ATOM_NONE) {
        return false;
    }
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return owner != nullptr && owner->owner != XCB_WINDOW_NONE;
}
