// Exceptions the program's handlers raise; messages are UTF-8.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// Base of the program's own errors. Message() keeps the whole text: what() is a C string and
// would cut a message at a NUL that a pasted entry can carry.
class Exception : public std::runtime_error {
public:
    explicit Exception(std::string message)
        : std::runtime_error(message), message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// A text that does not convert to a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The system could not provide a resource, such as a timer.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// What an exception that is no std::exception is reported as.
inline constexpr char unknownErrorMessage[] = "Erreur inconnue";
