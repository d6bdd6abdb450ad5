// Exceptions the program's handlers raise; messages are UTF-8.
#pragma once

#include <stdexcept>
#include <string>

// A text that does not convert to a number.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};
