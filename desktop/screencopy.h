// The copy of what the primary screen shows, in device pixels, with a way for tests to replace it.
#pragma once

#include <QImage>
#include <QRect>
#include <functional>

// The device pixels that a window at `logical` (from the screen's top-left corner) covers on a
// screen of `ratio` device pixels per logical pixel, rounded as Qt places and sizes windows.
[[nodiscard]] QRect DeviceRect(const QRect& logical, qreal ratio);

// Fills `target` with what the primary screen shows in `area`, in device pixels from the screen's
// top-left corner; whatever the grab cannot give, including the part of `area` outside the screen,
// stays white.
void GrabScreen(const QRect& area, QImage& target);

// The system's own copy of an area that lies on the primary screen, in device pixels from its
// top-left corner, as 32-bit RGB; an empty image where the system has none or cannot, and Qt's
// grab serves instead.
[[nodiscard]] QImage CopyScreenDirectly(const QRect& area);

// Copies an area that lies on the primary screen, in device pixels from its top-left corner; an
// empty image when it cannot.
using ScreenGrabber = std::function<QImage(const QRect& area)>;
// Replaces the way the screen is copied (offscreen platforms have no screen to copy) and returns
// the previous one; an empty function restores the real grab.
ScreenGrabber SetScreenGrabber(ScreenGrabber grabber);
