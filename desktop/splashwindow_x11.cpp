// What the X11 window manager is told about a splash window beyond what Qt writes for it.
#include "splashwindow.h"
#include "x11.h"

#include <QWindow>
#include <algorithm>
#include <vector>

void KeepOutOfTaskBar(QWindow* window) {
    xcb_connection_t* const c = x11Connection();
    if (c == nullptr || window == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    // Added to what is there: Qt keeps the states it does not set itself when it maps the window.
    const auto current = property(c, id, state, XCB_ATOM_ATOM, 64);
    std::vector<xcb_atom_t> states;
    if (current != nullptr && current->format == 32) {
        const auto* const values =
            static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        states.assign(values, values + xcb_get_property_value_length(current.get()) / 4);
    }
    for (const xcb_atom_t skip :
         {atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), atom(c, "_NET_WM_STATE_SKIP_PAGER")}) {
        if (skip != XCB_ATOM_NONE &&
            std::find(states.begin(), states.end(), skip) == states.end()) {
            states.push_back(skip);
        }
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(c);
}
