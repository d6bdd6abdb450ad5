// Windows: the system's own light palette, and Qt's translations from the program's folder.
#include "desktop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPalette>
#include <QStyle>

QPalette ClassicLightPalette() {
    // Qt's Windows palette is the system's light one.
    return QApplication::style()->standardPalette();
}

// Qt takes Windows' fonts, palette and effects only from a desktop-aware application.
void LeaveOutUnnamedDesktopTheme() {}

void SettleWithoutDesktopTheme() {}

QStringList QtTranslationFolders() {
    // Qt's own folder is its build's, which a program copied to another machine does not take with
    // it: the program's folder comes first.
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}
