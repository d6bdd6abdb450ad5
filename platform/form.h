// Base of the program's windows: creation event, placement when shown, Show and Close.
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

    // The window the application object adopted as its main form, recorded here so that the
    // windows and what reads them need not ask the application; null while there is none.
    static QWidget* mainForm();
    static void setMainForm(QWidget* form);

    // Before the window first appears, faces the program brings for families it names that the
    // system lacks are loaded (on Windows, the about window's), and its texts sized in them.
    // Places the window before it appears: its outer frame centred on the primary screen the first
    // time, later where it was. Where the window manager tells the frame only once the window is
    // up, the window is centred again by that frame, once. Windows that follow the active window
    // (the about window) are also brought onto the monitor of the program's active window: centred
    // there the first time, later at the same offset from its corner as on their own monitor.
    void setVisible(bool visible) override;

signals:
    void created(QObject* Sender);

protected:
    // Finishes a window built by setupUi: pixel font sizes, labels sized to their text, and the
    // hints as accessible descriptions.
    void DefinitionLoaded();

    // Set by a window that belongs to the main window and follows the active window's monitor.
    void setFollowsActiveWindow(bool on) { followsActiveWindow_ = on; }

private:
    void sizeLabelsToText();
    void placeBeforeShowing();
    QMargins likelyFrame() const;
    void centreAgainWhenFrameArrives(const QRect& monitor, const QMargins& assumed);

    bool placed_ = false;
    bool facesProvided_ = false;
    bool followsActiveWindow_ = false;
};
