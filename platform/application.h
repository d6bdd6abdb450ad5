// The application object: form creation and ownership, main form, title, default error handler.
#pragma once

#include "errorreporter.h"
#include "form.h"

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class HintManager;

class TApplication final : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Deferred-initialisation hook; nothing is deferred in this program.
    void Initialize() {}

    // Builds a form hidden, stores it in `variable` before its creation handler runs, and keeps
    // ownership. The first form created while there is no main form becomes MainForm.
    // If construction raises, `variable` is reset to null and the exception passes on.
    template <class T> void CreateForm(T*& variable) { createForm<T>(variable); }
    // The same for a class derived from the variable's: CreateForm<TDerived>(Form1).
    // clang-format 14 and 19 place a requires clause differently.
    // clang-format off
    template <class T, class V>
    requires(!std::is_same_v<T, V> && std::is_base_of_v<V, T>) void CreateForm(V*& variable) {
        createForm<T>(variable);
    }
    // clang-format on

    QWidget* MainForm() const { return TForm::mainForm(); }

    // The executable's file name reduced by titleFromPath; never set.
    QString Title() const;

    // Shows MainForm and runs the event loop until the main form is closed; returns the exit code.
    int Run();

    // Ends the event loop (and makes a later Run return at once).
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The default error handler: shows `error` through the current reporter and returns.
    void HandleException(const std::exception& error);
    void ShowException(const std::exception& error);

    // Installs another reporter and hands back the previous one.
    std::unique_ptr<ErrorReporter> setErrorReporter(std::unique_ptr<ErrorReporter> reporter);

    // Destroys the owned forms, the most recently created first, clearing their variables.
    void DestroyForms();

    HintManager& Hints() const { return *hints_; }

    // "path/to/DaviDiriz.exe" -> "Davidiriz".
    static QString titleFromPath(const QString& path);
    // Appends "." when the message's last character sorts after the full stop.
    static QString messageWithFullStop(const QString& message);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    struct OwnedForm {
        std::unique_ptr<QWidget> form;
        std::function<void()> clearVariable;
    };
    template <class T, class V> void createForm(V*& variable);
    void adoptForm(std::unique_ptr<QWidget> form, std::function<void()> clearVariable);

    std::vector<OwnedForm> forms_;
    std::unique_ptr<ErrorReporter> reporter_;
    std::unique_ptr<HintManager> hints_;
    bool terminated_ = false;
};

// The one application object, like qApp; set while a TApplication exists.
inline TApplication* Application = nullptr;

template <class T, class V> void TApplication::createForm(V*& variable) {
    static_assert(std::is_base_of_v<QWidget, T>, "a form is a QWidget");
    try {
        auto form = std::make_unique<T>();
        variable = form.get();
        T* const created = form.get();
        adoptForm(std::move(form), [&variable, created] {
            if (variable == created) {
                variable = nullptr;
            }
        });
        if constexpr (std::is_base_of_v<TForm, T>) {
            created->DoCreate();
        }
    } catch (...) {
        variable = nullptr;
        throw;
    }
}
