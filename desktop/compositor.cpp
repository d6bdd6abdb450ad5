// How the splash's fade reaches the screen: blended over a copy of the screen, or left to the
// compositor that draws the screen.
#include "compositor.h"

#include <QGuiApplication>
#include <utility>

namespace {

std::optional<FadeWay>& forcedWay() {
    static std::optional<FadeWay> way;
    return way;
}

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
    if (QGuiApplication::platformName() == QLatin1String("xcb") && X11ScreenIsComposited()) {
        return FadeWay::ThroughCompositor;
    }
    return FadeWay::OverScreenCopy;
}

std::optional<FadeWay> ForceFadeWay(std::optional<FadeWay> way) {
    return std::exchange(forcedWay(), way);
}
