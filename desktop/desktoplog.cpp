// The desktop layer's logging category, its debug messages off by default.
#include "desktoplog.h"

Q_LOGGING_CATEGORY(lcDesktop, "davidiriz.desktop", QtInfoMsg)
