// The platform layer's logging category, its debug messages off by default.
#include "platformlog.h"

Q_LOGGING_CATEGORY(lcPlatform, "davidiriz.platform", QtInfoMsg)
