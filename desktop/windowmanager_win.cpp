// The frame that Windows gives a top-level window, known before the window is shown; what only
// X11 window managers tell or are told does nothing here.
#include "windowmanager.h"

#include <QWindow>
#include <windows.h>

std::optional<QMargins> RequestFrameExtents(QWindow* window) {
    // Windows sizes the frame of a created window before it is shown. The whole window rectangle
    // counts, as Windows places it: Qt's own frame leaves out the resize borders that Windows 10
    // draws invisible, and which other systems draw.
    if (window == nullptr || window->handle() == nullptr) {
        return std::nullopt;
    }
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    RECT outer{};
    RECT client{};
    POINT origin{0, 0};
    if (GetWindowRect(hwnd, &outer) == FALSE || GetClientRect(hwnd, &client) == FALSE ||
        ClientToScreen(hwnd, &origin) == FALSE) {
        return std::nullopt;
    }
    const qreal ratio = window->devicePixelRatio();
    const auto logical = [ratio](long pixels) {
        return qRound(static_cast<qreal>(pixels) / ratio);
    };
    return QMargins(logical(origin.x - outer.left), logical(origin.y - outer.top),
                    logical(outer.right - origin.x - client.right),
                    logical(outer.bottom - origin.y - client.bottom));
}

void WhenFrameExtentsArrive(QWindow* /*window*/, const QMargins& /*assumed*/,
                            std::function<void(const QMargins&)> /*arrived*/) {}

void ShowTransientFor(QWindow* /*window*/, const QWindow* /*owner*/,
                      const std::function<void()>& show) {
    show();
}
