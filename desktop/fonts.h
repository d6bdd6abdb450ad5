// Pixel font sizes from the window definitions, which can only name point sizes.
#pragma once

class QWidget;

// Gives every widget under `root` (and `root`) that carries the dynamic property
// "fontPixelSize" a font of that many pixels.
void applyFontPixelSizes(QWidget* root);

// Faces of the window definitions that this system lacks, mapped to installed metric twins:
// fontconfig's own pick for "MS Sans Serif" is a wider face whose labels run into their fields.
void installFontSubstitutes();
