// How the splash's fade reaches the screen: blended over a copy of the screen, or left to the
// compositor that draws the screen.
#pragma once

#include <optional>

enum class FadeWay {
    // The window shows its own blend of the picture over a copy of what lay under it.
    OverScreenCopy,
    // The window is translucent and the compositor blends it over what is behind it now.
    ThroughCompositor,
};

// ThroughCompositor on Wayland and on an X11 screen whose compositing-manager selection
// (_NET_WM_CM_S<screen>) has an owner; OverScreenCopy elsewhere (X11 without a compositor,
// Windows, offscreen).
FadeWay HowToFade();

// Makes HowToFade() answer `way`, for tests (std::nullopt gives back the real answer); returns
// what was forced before.
std::optional<FadeWay> ForceFadeWay(std::optional<FadeWay> way);

// Whether a compositing manager draws the X11 screen that Qt shows its windows on: its selection
// _NET_WM_CM_S<screen> has an owner. False off X11.
bool X11ScreenIsComposited();
