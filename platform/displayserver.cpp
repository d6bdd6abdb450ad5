// Which display the program talks to, decided before Qt starts: X11 where it answers (also in a
// Wayland session, through XWayland), Wayland otherwise, and a one-line reason when there is none.
#include "displayserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif
#if DAVI_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

// Probes the displays that matter and turns the answers into a platform name for Qt, an error
// text, or no change. UseReachableDisplay drives this on Unix: it reads the environment, fills a
// DisplayEnvironment with probe results and hands it to ChooseQtPlatform, which decides from those
// values alone and opens no connection itself. The choice reaches Qt through QT_QPA_PLATFORM, so
// the call has to come before the application object is built. A problem is printed to stderr and
// reported as false.
QList<QByteArray> platformNames(const QByteArray& chosen) {
    QList<QByteArray> names;
    for (const QByteArray& entry : chosen.split(';')) {
        // "xcb:option=value": the options do not change which display is needed.
        const QByteArray name = entry.split(':').constFirst().trimmed();
        if (!name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

bool needsX(const QByteArray& name) {
    return name == "xcb";
}

// Matches by prefix, so variants such as "wayland-egl" count too, while X is matched by its exact
// name.
bool needsWayland(const QByteArray& name) {
    return name.startsWith("wayland");
}

QString variableState(const char* variable, const QByteArray& value) {
    return value.isEmpty() ? QStringLiteral("%1 n'est pas défini").arg(QLatin1String(variable))
                           : QStringLiteral("%1=%2 ne répond pas")
                                 .arg(QLatin1String(variable), QString::fromLocal8Bit(value));
}

QString noDisplay(const QString& forWhat, const DisplayEnvironment& environment, bool x,
                  bool wayland) {
    QString states;
    // The joint "ni … ni" wording fits only when both displays were wanted and both variables are
    // empty; otherwise each wanted display gets its own clause, joined by " et ".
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
    // Both texts go in through one arg call, so a "%2" inside an environment value is not taken
    // for a place marker.
    return QStringLiteral("il faut un affichage graphique%1, mais %2.").arg(forWhat, states);
}

#ifdef Q_OS_UNIX
bool waylandPluginInstalled() {
    QStringList folders;
    for (const QString& path : QCoreApplication::libraryPaths()) {
        folders.append(path + QStringLiteral("/platforms"));
    }
    const QString ownFolder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!ownFolder.isEmpty()) {
        folders.append(ownFolder);
    }
    for (const QString& folder : folders) {
        // Only the presence of a matching file is tested; the plugin is not loaded.
        if (!QDir(folder).entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty()) {
            return true;
        }
    }
    return false;
}
#endif

} // namespace

PlatformChoice ChooseQtPlatform(const DisplayEnvironment& environment) {
    if (!environment.chosenPlatform.isEmpty()) {
        bool x = false;
        bool wayland = false;
        // The setting is a list of alternatives, so one answering display is enough: "xcb;wayland"
        // passes when only Wayland answers. A name that needs neither display ends the check at
        // once.
        for (const QByteArray& name : platformNames(environment.chosenPlatform)) {
            if (!needsX(name) && !needsWayland(name)) {
                return {}; // offscreen, vnc, eglfs…: no display to ask
            }
            x = x || needsX(name);
            wayland = wayland || needsWayland(name);
        }
        if ((!x && !wayland) || (x && environment.displayAnswers) ||
            (wayland && environment.waylandAnswers)) {
            return {};
        }
        return {{},
                noDisplay(QStringLiteral(" pour QT_QPA_PLATFORM=%1")
                              .arg(QString::fromLocal8Bit(environment.chosenPlatform)),
                          environment, x, wayland)};
    }
    // X is tested first, so it wins when both displays answer.
    if (environment.displayAnswers) {
        return {"xcb", {}};
    }
    if (environment.waylandAnswers) {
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

bool XDisplayAnswers(const QByteArray& display) {
#if DAVI_HAVE_XCB
    // xcb_connect returns a connection object even on failure, so the error has to be asked for,
    // and the object is released in both cases.
    xcb_connection_t* const connection = xcb_connect(display.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
#else
    // Without the xcb library no connection can be tried, so a set variable counts as an answer.
    return !display.isEmpty();
#endif
}

bool WaylandDisplayAnswers(const QByteArray& waylandDisplay) {
#ifdef Q_OS_UNIX
    if (waylandDisplay.isEmpty()) {
        return false;
    }
    QByteArray path = waylandDisplay;
    // A relative name is a socket in the runtime folder: "wayland-0" with "/run/user/1000" becomes
    // "/run/user/1000/wayland-0". An absolute path is used as it is.
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            return false;
        }
        path = runtime + '/' + waylandDisplay;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that fills the whole array is refused too, since the zero-initialised structure must
    // keep one byte to end the string.
    if (static_cast<size_t>(path.size()) >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return false;
    }
    // Accepting the connection is the whole test; no Wayland message is exchanged.
    const bool answers =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(socket);
    return answers;
#else
    Q_UNUSED(waylandDisplay);
    return false;
#endif
}

bool UseReachableDisplay(const char* programName) {
#ifdef Q_OS_UNIX
    DisplayEnvironment environment;
    environment.chosenPlatform = qgetenv("QT_QPA_PLATFORM");
    environment.display = qgetenv("DISPLAY");
    environment.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    const QList<QByteArray> chosen = platformNames(environment.chosenPlatform);
    const bool any = chosen.isEmpty();
    // Only the displays the choice can depend on are asked: a dead remote DISPLAY can take
    // minutes to time out, and a platform such as offscreen needs none.
    const bool askX = any || std::any_of(chosen.begin(), chosen.end(), needsX);
    const bool askWayland = any || std::any_of(chosen.begin(), chosen.end(), needsWayland);
    // An empty list passes this test, so an unset variable goes on to the probes.
    const bool onlyDisplays = std::all_of(chosen.begin(), chosen.end(), [](const QByteArray& n) {
        return needsX(n) || needsWayland(n);
    });
    if (!onlyDisplays) {
        return true;
    }
    environment.displayAnswers =
        askX && !environment.display.isEmpty() && XDisplayAnswers(environment.display);
    // With no platform chosen, an answering X display settles the matter and Wayland is not asked.
    // With an explicit choice, Wayland is asked whenever it is listed.
    environment.waylandAnswers = askWayland && (!any || !environment.displayAnswers) &&
                                 WaylandDisplayAnswers(environment.waylandDisplay);
    // The plugin folders are searched only in the one case where ChooseQtPlatform reads the
    // result.
    environment.waylandPluginInstalled = any && environment.waylandAnswers &&
                                         !environment.displayAnswers && waylandPluginInstalled();

    const PlatformChoice choice = ChooseQtPlatform(environment);
    if (!choice.problem.isEmpty()) {
        const QByteArray name =
            QFileInfo(QString::fromLocal8Bit(programName != nullptr ? programName : "DaviDiriz"))
                .fileName()
                .toLocal8Bit();
        std::fprintf(stderr, "%s : %s\n", name.constData(),
                     choice.problem.toLocal8Bit().constData());
        return false;
    }
    // An empty name means the environment stays as it was, which keeps the user's own choice with
    // its options.
    if (!choice.platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", choice.platform);
    }
    return true;
#else
    Q_UNUSED(programName);
    return true;
#endif
}
