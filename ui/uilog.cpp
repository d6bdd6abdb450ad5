// The ui layer's logging category, its debug messages off by default.
#include "uilog.h"

Q_LOGGING_CATEGORY(lcUi, "davidiriz.ui", QtInfoMsg)
