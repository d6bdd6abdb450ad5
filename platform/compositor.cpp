// How the splash's fade reaches the screen: blended over a copy of the screen, or left to the
// compositor that draws the screen.
#include "compositor.h"

#include <QGuiApplication>
#include <utility>

#if DAVI_HAVE_XCB
#include "x11.h"

#include <cstdlib>
#include <string>
#endif

namespace {

std::optional<FadeWay>& forcedWay() {
    static std::optional<FadeWay> way;
    return way;
}

#if DAVI_HAVE_XCB
bool x11ScreenIsComposited() {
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
#endif

} // namespace

FadeWay HowToFade() {
    if (forcedWay()) {
        return *forcedWay();
    }
    // Where a compositor draws the screen, a copy of it is stale (X11) or cannot be had at all
    // (Wayland gives none); the compositor itself blends a translucent window over the live
    // desktop.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return FadeWay::ThroughCompositor;
    }
#if DAVI_HAVE_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb") && x11ScreenIsComposited()) {
        return FadeWay::ThroughCompositor;
    }
#endif
    return FadeWay::OverScreenCopy;
}

std::optional<FadeWay> ForceFadeWay(std::optional<FadeWay> way) {
    return std::exchange(forcedWay(), way);
}
