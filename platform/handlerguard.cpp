// The guard's way to the default error handler, which the application object registers.
#include "handlerguard.h"

#include "platformlog.h"

#include <utility>

namespace {
GuardedExceptionHandler& registeredHandler() {
    static GuardedExceptionHandler handler;
    return handler;
}
} // namespace

GuardedExceptionHandler setGuardedExceptionHandler(GuardedExceptionHandler handler) {
    return std::exchange(registeredHandler(), std::move(handler));
}

void HandleGuardedException(const std::exception& error) {
    if (const GuardedExceptionHandler& handler = registeredHandler()) {
        handler(error);
    } else {
        qCDebug(lcPlatform) << "error dropped, no application to show it:" << error.what();
    }
}
