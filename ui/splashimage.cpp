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

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}
