// What a top-level window needs from the window manager before it is mapped: the frame it will
// get, and on X11 the transient hint that Qt writes for dialog-type windows only.
#pragma once

#include <QMargins>
#include <functional>
#include <optional>

class QWindow;

// The frame the window manager will put around `window`, created but not yet mapped, as it
// answers _NET_REQUEST_FRAME_EXTENTS; nothing when there is no X11 window manager that answers.
// On Windows, the frame the system has made for the created window, resize borders included.
std::optional<QMargins> RequestFrameExtents(QWindow* window);

// Runs `show`, which maps `window`, and makes `window` transient for `owner` at the X level: it
// stays above its owner and has no task-bar entry of its own. The X server is held meanwhile, so
// the window manager never sees the window without the hint. Without X11, only runs `show`.
void ShowTransientFor(QWindow* window, const QWindow* owner, const std::function<void()>& show);
