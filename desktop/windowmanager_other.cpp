// The window manager where neither X11 nor Windows tells anything of it: no frame known in
// advance, none told later, and no transient hint to write.
#include "windowmanager.h"

std::optional<QMargins> RequestFrameExtents(QWindow* /*window*/) {
    return std::nullopt;
}

void WhenFrameExtentsArrive(QWindow* /*window*/, const QMargins& /*assumed*/,
                            std::function<void(const QMargins&)> /*arrived*/) {}

void ShowTransientFor(QWindow* /*window*/, const QWindow* /*owner*/,
                      const std::function<void()>& show) {
    show();
}
