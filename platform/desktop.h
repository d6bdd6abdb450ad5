// The program's look and language on any desktop: Qt's own texts translated, a light palette.
#pragma once

class QLocale;
class QPalette;

// Installs Qt's own translations for `locale` (context menus, calendar, standard buttons), from
// the folder where Qt keeps them; the program's texts are French already. Returns whether a
// translation was found.
bool LoadQtTranslations(const QLocale& locale);

// Gives every window and hint the classic light palette, whatever the desktop theme, the platform
// theme Qt loaded (KDE's, GTK's) or the colour scheme the desktop asks for, also when these change
// while the program runs: the windows' fixed text colours (blue, teal, red) were chosen for a light
// face.
void UseClassicLightPalette();

// The classic light palette: Qt's own light one, as it is with no desktop theme (Fusion's on
// Linux, the system's on Windows).
QPalette ClassicLightPalette();
