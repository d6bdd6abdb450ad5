// The program's look and language on any desktop: no desktop theme unless named, Qt's own texts
// translated, a light palette.
#pragma once

#include <QStringList>

class QLocale;
class QPalette;

// Before the application object: Qt is to load no platform theme of the desktop's own (GTK's under
// GNOME, KDE's under Plasma) unless the user names one in QT_QPA_PLATFORMTHEME. The program draws
// with Fusion, its own palette and its own fonts, so such a theme only costs start-up time and
// memory (GTK's took the program from 26 to 94 MB) and, under GNOME, a second application of the
// process on the accessibility bus. On Windows the system's look is kept.
void LeaveOutUnnamedDesktopTheme();

// After the application object: what a desktop theme left out would still have changed is set as
// it is without one (Qt's user-interface effects).
void SettleWithoutDesktopTheme();

// Installs Qt's own translations for `locale` (context menus, calendar, standard buttons), from
// the first of QtTranslationFolders() that has them; the program's texts are French already.
// Returns whether a translation was found.
bool LoadQtTranslations(const QLocale& locale);

// Where Qt's translations are looked for, in order: on Windows the "translations" folder beside
// the program, which it brings with it, then Qt's own; elsewhere Qt's own, which the system's
// packages fill.
QStringList QtTranslationFolders();

// Gives every window and hint the classic light palette, whatever the desktop theme, the platform
// theme Qt loaded (KDE's, GTK's) or the colour scheme the desktop asks for, also when these change
// while the program runs: the windows' fixed text colours (blue, teal, red) were chosen for a light
// face.
void UseClassicLightPalette();

// The classic light palette: Qt's own light one, as it is with no desktop theme (Fusion's on
// Linux, the system's on Windows).
QPalette ClassicLightPalette();
