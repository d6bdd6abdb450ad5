// Where the default error handler's box goes: a real message box, or a recorder in tests.
#pragma once

#include <QString>

class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void showError(const QString& caption, const QString& text) = 0;
};

// The real one: a critical message box with one OK button, modal to all windows, never larger
// than the screen.
class MessageBoxReporter final : public ErrorReporter {
public:
    void showError(const QString& caption, const QString& text) override;
};
