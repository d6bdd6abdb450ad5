// The frame of a top-level window where neither X11 nor Windows tells it in advance: unknown.
#include "windowmanager.h"

std::optional<QMargins> RequestFrameExtents(QWindow* /*window*/) {
    return std::nullopt;
}
