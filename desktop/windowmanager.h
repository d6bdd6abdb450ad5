// What a top-level window needs from the window manager around its mapping: the frame it will get
// (in advance, or as soon as it is told), and on X11 the transient hint that Qt writes for
// dialog-type windows only.
#pragma once

#include <QMargins>
#include <functional>
#include <optional>

class QWindow;

// The frame the window manager will put around `window`, created but not yet mapped, as it
// answers _NET_REQUEST_FRAME_EXTENTS; nothing when there is no X11 window manager that answers.
// On Windows, the frame the system has made for the created window, resize borders included.
std::optional<QMargins> RequestFrameExtents(QWindow* window);

// Calls `arrived` once, from the event loop, with the first frame the X11 window manager publishes
// around `window` that differs from `assumed`: KWin tells frames only after mapping, and mutter 48
// answers the request before it knows the decoration. Set up before mapping. Nothing happens
// without a window manager that publishes frames, nor off X11.
void WhenFrameExtentsArrive(QWindow* window, const QMargins& assumed,
                            std::function<void(const QMargins&)> arrived);

// Runs `show`, which maps `window`, and makes `window` transient for `owner` at the X level: it
// stays above its owner and has no task-bar entry of its own. The X server is held meanwhile, so
// the window manager never sees the window without the hint. Without X11, only runs `show`.
void ShowTransientFor(QWindow* window, const QWindow* owner, const std::function<void()>& show);
