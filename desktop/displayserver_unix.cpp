// Which display the program talks to where X11 and Wayland are to be chosen from: the displays
// are asked, and the display chosen, before Qt starts.
#include "desktoplog.h"
#include "displaychoice.h"
#include "displayserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace {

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
        if (!QDir(folder).entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace

bool UseReachableDisplay(const char* programName) {
    DisplayEnvironment environment;
    environment.chosenPlatform = qgetenv("QT_QPA_PLATFORM");
    environment.display = qgetenv("DISPLAY");
    environment.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    const QList<QByteArray> chosen = QtPlatformNames(environment.chosenPlatform);
    const bool any = chosen.isEmpty();
    // Only the displays the choice can depend on are asked: a dead remote DISPLAY can take
    // minutes to time out, and a platform such as offscreen needs none.
    const bool askX = any || std::any_of(chosen.begin(), chosen.end(), NeedsX);
    const bool askWayland = any || std::any_of(chosen.begin(), chosen.end(), NeedsWayland);
    const bool onlyDisplays = std::all_of(chosen.begin(), chosen.end(), [](const QByteArray& n) {
        return NeedsX(n) || NeedsWayland(n);
    });
    if (!onlyDisplays) {
        return true;
    }
    environment.displayAnswers =
        askX && !environment.display.isEmpty() && XDisplayAnswers(environment.display);
    environment.waylandAnswers = askWayland && (!any || !environment.displayAnswers) &&
                                 WaylandDisplayAnswers(environment.waylandDisplay);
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
    if (!choice.platform.isEmpty()) {
        qCDebug(lcDesktop) << "display: Qt's platform set to" << choice.platform;
        qputenv("QT_QPA_PLATFORM", choice.platform);
    }
    return true;
}
