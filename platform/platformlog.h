// Where the platform layer says that it falls back or gives up: silent unless asked for, as in
// QT_LOGGING_RULES="davidiriz.platform.debug=true" (or "davidiriz.*.debug=true" for every layer).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
