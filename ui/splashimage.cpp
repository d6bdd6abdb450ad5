// TImage: shows a picture at its own size from its top-left corner, without scaling.
#include "splashimage.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    // The picture covers the control; nothing else needs painting beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::setPicture(const QImage& picture) {
    picture_ = picture;
    if (daviSize_ && !picture_.isNull()) {
        resize(sizeHint());
    }
    update();
}

void TImage::setPicture(const QPixmap& picture) {
    setPicture(picture.toImage().convertToFormat(QImage::Format_BGR888));
}

void TImage::setDaviSize(bool on) {
    daviSize_ = on;
    if (daviSize_ && !picture_.isNull()) {
        resize(sizeHint());
    }
}

void TImage::setOpacity(qreal opacity) {
    opacity_ = opacity;
    setAttribute(Qt::WA_OpaquePaintEvent, opacity_ >= 1.0);
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (opacity_ < 1.0) {
        // Replaces what the window held, so the last frame's pixels do not add to this one's.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, translucent());
        return;
    }
    painter.drawImage(0, 0, picture_);
}

QImage TImage::translucent() const {
    // Premultiplied here, rounded: the painter's own opacity steps by 1/256 and its blend lands
    // up to 2 levels away from the fade's share.
    const QImage opaque = picture_.convertToFormat(QImage::Format_RGB32);
    QImage image(opaque.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(picture_.devicePixelRatio());
    const int alpha = qRound(qBound(0.0, opacity_, 1.0) * 255);
    const auto share = [alpha](int channel) {
        return (channel * alpha + 127) / 255;
    };
    for (int y = 0; y < image.height(); ++y) {
        const auto* const from = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
        auto* const to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            to[x] =
                qRgba(share(qRed(from[x])), share(qGreen(from[x])), share(qBlue(from[x])), alpha);
        }
    }
    return image;
}
