// Where a window's outer frame goes when it is shown: centred on a monitor, or carried over to
// another monitor at the same offset.
#include "placement.h"

#include <algorithm>

// Truncated and clamped to keep the title bar on screen; the splash rounds (CentredOrigin).
QPoint CentredOn(const QRect& monitor, const QSize& outer) {
    return monitor.topLeft() + QPoint(std::max(0, (monitor.width() - outer.width()) / 2),
                                      std::max(0, (monitor.height() - outer.height()) / 2));
}

QPoint CarriedOver(const QRect& frame, const QRect& from, const QRect& to) {
    const QPoint place = to.topLeft() + (frame.topLeft() - from.topLeft());
    return {std::max(to.left(), std::min(place.x(), to.left() + to.width() - frame.width())),
            std::max(to.top(), std::min(place.y(), to.top() + to.height() - frame.height()))};
}
