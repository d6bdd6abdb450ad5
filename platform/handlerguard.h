// The guard around every handler: an exception that escapes one goes to the application's
// default error handler and never unwinds through Qt's frames.
#pragma once

#include "errors.h"

#include <QMetaObject>
#include <QObject>
#include <exception>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// The default error handler that guarded exceptions go to.
using GuardedExceptionHandler = std::function<void(const std::exception&)>;

// Registers the handler (the application object's, while it exists) and hands back the previous
// one; an empty one clears it.
GuardedExceptionHandler setGuardedExceptionHandler(GuardedExceptionHandler handler);

// Passes `error` to the registered handler; without one, the error is dropped.
void HandleGuardedException(const std::exception& error);

// Runs `fn`; an exception escaping it goes to the default error handler instead of through Qt.
// This is the one place where the program catches what a handler, the event loop or the start-up
// let escape. True when nothing escaped.
template <class Fn> bool guarded(Fn&& fn) noexcept {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& error) {
        HandleGuardedException(error);
    } catch (...) {
        HandleGuardedException(std::runtime_error(unknownErrorMessage));
    }
    return false;
}

// Connects a signal to a handler `void Handler(QObject* Sender)` of `receiver`, through the guard.
template <class Sender, class Signal, class Receiver>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)(QObject*)) {
    return QObject::connect(sender, signal, receiver, [sender, receiver, handler] {
        guarded([&] { (receiver->*handler)(sender); });
    });
}

// Connects a signal to a no-argument callable, through the guard; `context` ends the connection.
// clang-format 14 and 19 place a requires clause differently.
// clang-format off
template <class Sender, class Signal, class Fn>
requires std::is_invocable_v<Fn&> QMetaObject::Connection
connectGuarded(Sender* sender, Signal signal, const QObject* context, Fn handler) {
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler)]() mutable { guarded(handler); });
}
// clang-format on
