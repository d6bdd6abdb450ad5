// The program's own pictures, read from its resources without the general image loading: no
// image plugin is loaded to guess a format, and no picture stays in the pixmap cache once its
// window is gone. The splash picture and the icon are read before the first frame.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QPixmap>

// The picture stored at `path`, for window definitions (their pixmap function) and controls.
// An unpacked 24-bit bitmap keeps its stored format; an icon with a colour table becomes its
// first image with the transparency mask applied; anything else is read in the format its name
// ends in. A null pixmap when it cannot be read.
QPixmap StoredPicture(const char* path);

// The two kinds read here rather than through Qt's readers, from their bytes; a null image when
// the bytes are not of that kind or are cut short.
// An uncompressed 24-bit Windows bitmap, as Format_BGR888 (its own byte order).
QImage ReadPlainBitmap(QByteArrayView bytes);
// The first image of a Windows icon of 1, 4 or 8 bits per pixel, as premultiplied ARGB.
QImage ReadPaletteIcon(QByteArrayView bytes);
