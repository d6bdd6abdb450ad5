// The few X11 calls the desktop layer makes beside Qt: its connection, atoms and properties.
// Included only by the X11 files, which the build takes where xcb is found.
#pragma once

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <xcb/xcb.h>

// Qt's own connection to the X server; null off X11.
inline xcb_connection_t* x11Connection() {
    const auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// The atom named `name`; with `onlyIfExists`, XCB_ATOM_NONE when no client has made it yet.
inline xcb_atom_t atom(xcb_connection_t* c, std::string_view name, bool onlyIfExists = false) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c,
        xcb_intern_atom(c, onlyIfExists ? 1 : 0, static_cast<uint16_t>(name.size()), name.data()),
        nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

inline Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window,
                                                xcb_atom_t name, xcb_atom_t type, uint32_t length) {
    return Reply<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, length), nullptr));
}
