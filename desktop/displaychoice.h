// The choice between the displays, where X11 and Wayland are to be chosen from (every system but
// Windows): X11 where it answers (also in a Wayland session, through XWayland), Wayland otherwise,
// and a one-line reason when there is none.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the program finds of the displays before the application object exists.
struct DisplayEnvironment {
    QByteArray chosenPlatform; // QT_QPA_PLATFORM as the user set it; empty: not chosen
    QByteArray display;        // DISPLAY
    bool displayAnswers = false;
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    bool waylandAnswers = false;
    bool waylandPluginInstalled = false;
};

struct PlatformChoice {
    QByteArray platform; // the Qt platform to start with; empty: the user's choice stands
    QString problem;     // why no display can be used, one line; empty when one can
};

// The Qt platforms that a QT_QPA_PLATFORM value names ("xcb:option=value;wayland"), without
// their options; and whether a platform needs an X server, or a Wayland compositor.
QList<QByteArray> QtPlatformNames(const QByteArray& chosen);
bool NeedsX(const QByteArray& name);
bool NeedsWayland(const QByteArray& name);

// X11 first wherever it answers: there the program places its windows itself, while on Wayland
// the compositor places them. A platform the user chose is obeyed; it only fails here when every
// platform it names needs a display that does not answer.
PlatformChoice ChooseQtPlatform(const DisplayEnvironment& environment);

// Whether an X server answers at `display` (DISPLAY's form), and a Wayland compositor at
// `waylandDisplay` (WAYLAND_DISPLAY's form: a socket name in XDG_RUNTIME_DIR, or a path).
bool XDisplayAnswers(const QByteArray& display);
bool WaylandDisplayAnswers(const QByteArray& waylandDisplay);
