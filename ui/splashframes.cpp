// The splash's frame arithmetic: each function takes what it needs and returns its result,
// changing none of its arguments.
#include "splashframes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

QImage in24Bit(const QImage& image) {
    if (image.isNull() || image.format() == QImage::Format_BGR888) {
        return image;
    }
    return image.convertToFormat(QImage::Format_BGR888);
}

} // namespace

QImage FadeFrame(const QImage& picture, const QImage& screenCopy, std::uint8_t copyWeight) {
    // Shares the picture's pixels until the first row is written.
    QImage frame = in24Bit(picture);
    const QImage copy = in24Bit(screenCopy);
    const unsigned w = std::min<unsigned>(copyWeight, 100);
    const int rows = std::min(copy.height(), frame.height());
    const int bytes = 3 * std::min(copy.width(), frame.width());
    for (int r = 0; r < rows; ++r) {
        const uchar* const s = copy.constScanLine(r);
        // Writing through scanLine() gives the frame its own pixels: the picture stays intact.
        uchar* const d = frame.scanLine(r);
        // Each channel follows the same rule, so the row is one run of bytes; 16-bit lanes hold
        // the products (at most 25500) and let the compiler vectorise the loop.
        for (int i = 0; i < bytes; ++i) {
            const auto dv = static_cast<std::uint16_t>(d[i] * (100 - w));
            const auto sv = static_cast<std::uint16_t>(s[i] * w);
            d[i] = static_cast<uchar>(dv / 100 + sv / 100);
        }
    }
    return frame;
}

int CentredOrigin(int screenSize, int windowSize) {
    // Rounded, unclamped: no title bar to keep on screen, unlike CentredOn's truncation.
    // nearbyint keeps the default rounding mode: halves go to the even neighbour.
    return static_cast<int>(std::nearbyint(screenSize / 2.0 - windowSize / 2.0));
}

QImage ScaledToDevice(const QImage& picture, qreal ratio) {
    if (picture.isNull() || ratio == 1.0) {
        return picture;
    }
    const QSize size(qRound(picture.width() * ratio), qRound(picture.height() * ratio));
    QImage scaled;
    const int whole = qRound(ratio);
    if (whole >= 1 && ratio == whole) {
        // Repeating each pixel keeps the picture's hard edges, which smoothing would blur.
        const QImage source = picture.convertToFormat(QImage::Format_BGR888);
        scaled = QImage(size, QImage::Format_BGR888);
        for (int y = 0; y < size.height(); ++y) {
            const uchar* const from = source.constScanLine(y / whole);
            uchar* const to = scaled.scanLine(y);
            for (int x = 0; x < size.width(); ++x) {
                std::memcpy(to + 3 * x, from + 3 * (x / whole), 3);
            }
        }
    } else {
        scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_BGR888);
    }
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}
