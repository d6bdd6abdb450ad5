// Off Windows: no desktop theme unless named, Fusion's light palette, which Qt would make dark, and
// Qt's translations where the system keeps them.
#include "desktop.h"

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPalette>

void LeaveOutUnnamedDesktopTheme() {
    // Unaware of the desktop's settings, Qt tries only its generic theme, as on a bare X server,
    // after a theme named in QT_QPA_PLATFORMTHEME; a named theme keeps Qt aware, so that it is
    // obeyed whole.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME")) {
        QGuiApplication::setDesktopSettingsAware(false);
    }
}

void SettleWithoutDesktopTheme() {
    // Unaware, Qt keeps its built-in general effects on instead of taking the generic theme's
    // effects, which turn them off.
    if (!QGuiApplication::desktopSettingsAware()) {
        QApplication::setEffectEnabled(Qt::UI_General, false);
    }
}

QPalette ClassicLightPalette() {
    // Fusion's light palette, made here: Qt makes Fusion's palette dark when the platform theme
    // says the desktop is (GTK's with a dark theme, Qt 6.4).
    const QColor text(Qt::black);
    const QColor face(239, 239, 239);
    const QColor dark = face.darker(150);
    const QColor mid = face.darker(130);
    const QColor shadow = dark.darker(135);
    const QColor disabledText(190, 190, 190);
    QColor placeholder = text;
    placeholder.setAlpha(128);

    QPalette palette(text, face, face.lighter(150), dark, mid, text, QColor(Qt::white));
    palette.setBrush(QPalette::Midlight, mid.lighter(110));
    palette.setBrush(QPalette::Button, face);
    palette.setBrush(QPalette::Shadow, shadow);
    palette.setBrush(QPalette::HighlightedText, QColor(Qt::white));
    palette.setBrush(QPalette::PlaceholderText, placeholder);
    palette.setBrush(QPalette::Active, QPalette::Highlight, QColor(48, 140, 198));
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, QColor(48, 140, 198));
    palette.setBrush(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    palette.setBrush(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::ButtonText, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::Base, face);
    palette.setBrush(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
    palette.setBrush(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
    return palette;
}

QStringList QtTranslationFolders() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}
