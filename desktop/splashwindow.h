// What the desktop is told about a splash window beyond what Qt writes for it.
#pragma once

class QWindow;

// On X11, before `window` is first mapped: no task-bar or pager entry (_NET_WM_STATE_SKIP_TASKBAR
// and _NET_WM_STATE_SKIP_PAGER), which Qt does not write for a splash screen and some window
// managers do not add themselves (KWin). Elsewhere nothing: a Wayland toplevel cannot ask it,
// and the compositor leaves a frameless window undecorated.
void KeepOutOfTaskBar(QWindow* window);
