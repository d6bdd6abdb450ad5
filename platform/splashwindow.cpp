// What the desktop is told about a splash window beyond what Qt writes for it.
#include "splashwindow.h"

#include <QGuiApplication>
#include <QWindow>

#if DAVI_HAVE_XCB
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>
#endif

// Reads the window's state list, adds the two skip states where absent and writes the whole list
// back. It belongs before mapping: for a mapped window, the window manager expects a request
// instead of a direct write. Without an X11 connection it does nothing.
void KeepOutOfTaskBar(QWindow* window) {
#if DAVI_HAVE_XCB
    const auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* const c = x11 != nullptr ? x11->connection() : nullptr;
    if (c == nullptr || window == nullptr) {
        return;
    }
    const auto atom = [c](std::string_view name) {
        // The caller owns an xcb reply and releases it with free.
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr),
            &std::free);
        return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    };
    // winId() creates the native window if there is none yet.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = atom("_NET_WM_STATE");
    // Added to what is there: Qt keeps the states it does not set itself when it maps the window.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> current(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 64), nullptr),
        &std::free);
    std::vector<xcb_atom_t> states;
    // An absent property comes back with format 0, which leaves the list empty.
    if (current != nullptr && current->format == 32) {
        const auto* const values =
            static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        // The length is in bytes and an atom takes four, so 8 bytes are two states.
        states.assign(values, values + xcb_get_property_value_length(current.get()) / 4);
    }
    for (const xcb_atom_t skip :
         {atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")}) {
        if (skip != XCB_ATOM_NONE &&
            std::find(states.begin(), states.end(), skip) == states.end()) {
            states.push_back(skip);
        }
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    // xcb buffers requests; without the flush the change could wait there.
    xcb_flush(c);
#else
    (void)window;
#endif
}
