// The classic light palette on Windows: the system's own.
#include "desktop.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

QPalette ClassicLightPalette() {
    // Qt's Windows palette is the system's light one.
    return QApplication::style()->standardPalette();
}

// Qt takes Windows' fonts, palette and effects only from a desktop-aware application.
void LeaveOutUnnamedDesktopTheme() {}

void SettleWithoutDesktopTheme() {}
