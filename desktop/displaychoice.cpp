// The choice between the displays, where X11 and Wayland are to be chosen from: X11 where it
// answers (also in a Wayland session, through XWayland), Wayland otherwise, and a one-line reason
// when there is none.
#include "displaychoice.h"

#include <QList>
#include <QStringList>

// Turns what was found out about the displays into a platform name, an empty result that lets the
// user's choice stand, or a French one-line problem. ChooseQtPlatform works only from the
// DisplayEnvironment it is given and contacts no display itself. A platform list set by the user
// is split and its entries sorted by the display they need; without one, the displays that answer
// decide.
QList<QByteArray> QtPlatformNames(const QByteArray& chosen) {
    QList<QByteArray> names;
    for (const QByteArray& entry : chosen.split(';')) {
        // "xcb:option=value": the options do not change which display is needed.
        const QByteArray name = entry.split(':').constFirst().trimmed();
        // Blank entries are dropped: "xcb; ;wayland" gives two names and ";" gives none.
        if (!name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

bool NeedsX(const QByteArray& name) {
    return name == "xcb";
}

// A prefix test, so that variants such as "wayland-egl" count too.
bool NeedsWayland(const QByteArray& name) {
    return name.startsWith("wayland");
}

namespace {

// The second wording says that the display does not answer, so this may be called only for one
// that failed.
QString variableState(const char* variable, const QByteArray& value) {
    return value.isEmpty() ? QStringLiteral("%1 n'est pas défini").arg(QLatin1String(variable))
                           : QStringLiteral("%1=%2 ne répond pas")
                                 .arg(QLatin1String(variable), QString::fromLocal8Bit(value));
}

QString noDisplay(const QString& forWhat, const DisplayEnvironment& environment, bool x,
                  bool wayland) {
    QString states;
    // The short wording fits only when both are wanted and both unset. With DISPLAY=:0 alone set,
    // the parts give "DISPLAY=:0 ne répond pas et WAYLAND_DISPLAY n'est pas défini".
    if (x && wayland && environment.display.isEmpty() && environment.waylandDisplay.isEmpty()) {
        states = QStringLiteral("ni DISPLAY ni WAYLAND_DISPLAY n'est défini");
    } else {
        QStringList parts;
        if (x) {
            parts.append(variableState("DISPLAY", environment.display));
        }
        if (wayland) {
            parts.append(variableState("WAYLAND_DISPLAY", environment.waylandDisplay));
        }
        states = parts.join(QStringLiteral(" et "));
    }
    return QStringLiteral("il faut un affichage graphique%1, mais %2.").arg(forWhat, states);
}

} // namespace

PlatformChoice ChooseQtPlatform(const DisplayEnvironment& environment) {
    if (!environment.chosenPlatform.isEmpty()) {
        bool x = false;
        bool wayland = false;
        for (const QByteArray& name : QtPlatformNames(environment.chosenPlatform)) {
            // One such entry settles it: "xcb;offscreen" is left to Qt even when no X server
            // answers.
            if (!NeedsX(name) && !NeedsWayland(name)) {
                return {}; // offscreen, vnc, eglfs…: no display to ask
            }
            x = x || NeedsX(name);
            wayland = wayland || NeedsWayland(name);
        }
        // Neither flag is set when the value held no names, as with ";". Otherwise one answering
        // display is enough: "wayland;xcb" stands when only X answers.
        if ((!x && !wayland) || (x && environment.displayAnswers) ||
            (wayland && environment.waylandAnswers)) {
            return {};
        }
        return {{},
                noDisplay(QStringLiteral(" pour QT_QPA_PLATFORM=%1")
                              .arg(QString::fromLocal8Bit(environment.chosenPlatform)),
                          environment, x, wayland)};
    }
    if (environment.displayAnswers) {
        return {"xcb", {}};
    }
    if (environment.waylandAnswers) {
        // X has already failed here, so the message below can report DISPLAY as well.
        if (environment.waylandPluginInstalled) {
            return {"wayland", {}};
        }
        return {{},
                QStringLiteral("il faut le module Wayland de Qt (qt6-wayland) pour %1=%2, et %3.")
                    .arg(QStringLiteral("WAYLAND_DISPLAY"),
                         QString::fromLocal8Bit(environment.waylandDisplay),
                         variableState("DISPLAY", environment.display))};
    }
    return {{}, noDisplay({}, environment, true, true)};
}
