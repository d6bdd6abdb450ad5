// The few X11 calls the desktop layer makes beside Qt: its connection, atoms and properties.
// Included only by the X11 files, which the build takes where xcb is found.
#pragma once

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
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

// The atom named `name`; with `onlyIfExists`, XCB_ATOM_NONE when no client has made it yet. An
// atom lives as long as the server, so each is asked for once in the run: a round trip each.
inline xcb_atom_t atom(xcb_connection_t* c, std::string_view name, bool onlyIfExists = false) {
    static std::map<std::string, xcb_atom_t, std::less<>> known;
    if (const auto found = known.find(name); found != known.end()) {
        return found->second;
    }
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c,
        xcb_intern_atom(c, onlyIfExists ? 1 : 0, static_cast<uint16_t>(name.size()), name.data()),
        nullptr));
    const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    // One not made yet may be made later by another client.
    if (found != XCB_ATOM_NONE) {
        known.emplace(name, found);
    }
    return found;
}

// The number of the X screen Qt opened, as the display name gives it (":0.1" is screen 1); the
// display name does not change in a run.
inline int x11ScreenNumber() {
    static const int number = [] {
        char* host = nullptr;
        int display = 0;
        int screen = 0;
        const bool parsed = xcb_parse_display(nullptr, &host, &display, &screen) != 0;
        std::free(host);
        return parsed ? screen : 0;
    }();
    return number;
}

// The X screen Qt opened; null if the server has no such screen.
inline const xcb_screen_t* x11Screen(xcb_connection_t* c) {
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < x11ScreenNumber() && screens.rem != 0; ++i) {
        xcb_screen_next(&screens);
    }
    return screens.rem != 0 ? screens.data : nullptr;
}

inline Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window,
                                                xcb_atom_t name, xcb_atom_t type, uint32_t length) {
    return Reply<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, length), nullptr));
}
