// Whether a compositing manager draws the X11 screen, asked through xcb.
#include "compositor.h"
#include "x11.h"

#include <string>

bool X11ScreenIsComposited() {
    xcb_connection_t* const c = x11Connection();
    if (c == nullptr) {
        return false;
    }
    // Qt shows its windows on the display name's screen.
    const xcb_atom_t selection = atom(c, "_NET_WM_CM_S" + std::to_string(x11ScreenNumber()), true);
    if (selection == XCB_ATOM_NONE) {
        return false;
    }
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return owner != nullptr && owner->owner != XCB_WINDOW_NONE;
}
