// The program's look and language on any desktop: Qt's own texts translated, a light palette.
#pragma once

class QLocale;

// Installs Qt's own translations for `locale` (context menus, calendar, standard buttons), from
// the folder where Qt keeps them; the program's texts are French already. Returns whether a
// translation was found.
bool LoadQtTranslations(const QLocale& locale);

// Gives every window and hint the style's classic light palette, whatever the desktop theme:
// the windows' fixed text colours (blue, teal, red) were chosen for a light face.
void UseClassicLightPalette();
