// Test support for the splash: the patterned fake desktop, where the splash lies on the primary
// screen, and the blend in place that the tests compare frames with.
#pragma once

#include "splashframes.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <cstdint>

// The desktop of the patterned fake screen at device pixel (x, y): red and green count the column
// and the row, blue is a one-pixel checkerboard, so any offset or scale of a copy shows.
inline QColor patternAt(int x, int y) {
    return QColor(x & 255, y & 255, (x + y) % 2 == 0 ? 0 : 255);
}

inline QImage patterned(const QRect& area) {
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            image.setPixelColor(x, y, patternAt(area.x() + x, area.y() + y));
        }
    }
    return image;
}

inline qreal primaryRatio() {
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// Where the splash goes on the primary screen, in logical pixels from its top-left corner.
inline QRect splashPlace() {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    return {QPoint(CentredOrigin(screen.width(), 322), CentredOrigin(screen.height(), 156)),
            QSize(322, 156)};
}

// The blend in place: `Dest` becomes FadeFrame(Dest, Source, SourceWeight), and `Source` is
// converted to 24 bits, as the splash converts its screen copy, so that blends after the first read
// it as it is.
inline void BlendBitmaps(QImage& Dest, QImage& Source, std::uint8_t SourceWeight) {
    if (!Source.isNull() && Source.format() != QImage::Format_BGR888) {
        Source.convertTo(QImage::Format_BGR888);
    }
    Dest = FadeFrame(Dest, Source, SourceWeight);
}
