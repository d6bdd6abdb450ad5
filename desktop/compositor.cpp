// How the splash's fade reaches the screen: blended over a copy of the screen, or left to the
// compositor that draws the screen.
#include "compositor.h"

#include "desktoplog.h"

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
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
        (QGuiApplication::platformName() == QLatin1String("xcb") && X11ScreenIsComposited())) {
        qCDebug(lcDesktop) << "fade: left to the compositor on" << QGuiApplication::platformName();
        return FadeWay::ThroughCompositor;
    }
    qCDebug(lcDesktop) << "fade: over a copy of the screen on" << QGuiApplication::platformName();
    return FadeWay::OverScreenCopy;
}

std::optional<FadeWay> ForceFadeWay(std::optional<FadeWay> way) {
    return std::exchange(forcedWay(), way);
}
