// The screen copy where the system offers no copy of its own: Qt's grab serves.
#include "screencopy.h"

QImage CopyScreenDirectly(const QRect&) {
    return {};
}
