// Fonts of the window definitions: pixel sizes, and faces for the faces they name.
#pragma once

#include <QString>

class QWidget;

// Gives every widget under `root` (and `root`) that carries the dynamic property
// "fontPixelSize" a font of that many pixels.
void applyFontPixelSizes(QWidget* root);

// Faces of the window definitions that this system may lack, mapped to faces the layout was
// measured with. Qt turns to them only where no face of the named family is installed:
// fontconfig's own pick for "MS Sans Serif" is a wider face whose labels run into their fields,
// and hardly any machine has "Quill" or "Technical".
void installFontSubstitutes();

// Where the program keeps faces of its own, "<family>.ttf" or "<family>.otf"; empty where the
// system's packages bring every face it needs.
QString shippedFacesFolder();

// Loads, for this program only, each shipped face that stands in for a family `window` names
// where neither that family nor any installed stand-in for it is there. Returns whether one was
// loaded: the window's texts must then be laid out again. Called as the window is first shown,
// not at start-up, since loading faces costs time before the first window.
bool provideShippedFaces(const QWidget* window);
