// Test support: a main that builds the application object, a recording error reporter, French
// locale.
#pragma once

#include "application.h"

#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

// A table of cases held in an array, each with a `name`: one row a case, found again by its place.
template <class Case, std::size_t N> void addCaseRows(const Case (&cases)[N]) {
    QTest::addColumn<int>("index");
    for (const Case& one : cases) {
        QTest::newRow(one.name) << int(&one - cases);
    }
}
template <class Case, std::size_t N> const Case& fetchCase(const Case (&cases)[N]) {
    QFETCH(int, index);
    return cases[index];
}

struct RecordedError {
    QString caption;
    QString text;
};

// Records what the default error handler would have shown.
class RecordingReporter final : public ErrorReporter {
public:
    explicit RecordingReporter(std::vector<RecordedError>& log) : log_(log) {}
    void showError(const QString& caption, const QString& text) override {
        log_.push_back({caption, text});
    }

private:
    std::vector<RecordedError>& log_;
};

// Swaps the application's reporter for a recorder for the fixture's lifetime.
class ErrorRecorder {
public:
    ErrorRecorder()
        : previous_(Application->setErrorReporter(std::make_unique<RecordingReporter>(log))) {}
    ~ErrorRecorder() { Application->setErrorReporter(std::move(previous_)); }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    QStringList texts() const {
        QStringList result;
        for (const RecordedError& error : log) {
            result.append(error.text);
        }
        return result;
    }

    std::vector<RecordedError> log;

private:
    std::unique_ptr<ErrorReporter> previous_;
};

// Types `text` key by key as a keyboard of its script would, Arabic or Bengali digits included
// (QTest::keyClicks takes Latin-1 only).
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
    }
}

#define DAVI_TEST_MAIN(TestObject)                                                                 \
    int main(int argc, char** argv) {                                                              \
        QTemporaryDir runtimeDir;                                                                  \
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {                                      \
            qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());                           \
        }                                                                                          \
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));                            \
        TApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
