// Base of the program's windows: creation event, centring on first show, Show and Close.
#pragma once

#include <QWidget>

class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Makes the window visible, brings it to the front and activates it.
    void Show();
    // Closes the window (hides it; the main form's close ends the program).
    bool Close() { return close(); }

    // Emits `created` through the guard; the application calls it once the form variable is set.
    void DoCreate();

signals:
    void created(QObject* Sender);

protected:
    // Finishes a window built by setupUi: pixel font sizes, labels sized to their text, and the
    // hints as accessible descriptions.
    void DefinitionLoaded();

    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};
