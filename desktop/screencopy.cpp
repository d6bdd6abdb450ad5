// The copy of what the primary screen shows, in device pixels, with a way for tests to replace it.
#include "screencopy.h"

#include "desktoplog.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <utility>

namespace {

QImage grabPrimaryScreen(const QRect& area) {
    QScreen* const screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    if (QImage copy = CopyScreenDirectly(area); !copy.isNull()) {
        return copy;
    }
    qCDebug(lcDesktop) << "screen copy: not read straight from the X server; Qt's grab serves";
    const qreal ratio = screen->devicePixelRatio();
    if (ratio == 1.0) {
        return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    }
    // grabWindow takes logical pixels and rounds them to device pixels itself: ask for the logical
    // area around the device pixels wanted, then cut those out of what it gives.
    const int left = static_cast<int>(std::floor(area.x() / ratio));
    const int top = static_cast<int>(std::floor(area.y() / ratio));
    const int right = static_cast<int>(std::ceil((area.x() + area.width()) / ratio));
    const int bottom = static_cast<int>(std::ceil((area.y() + area.height()) / ratio));
    const QImage grabbed = screen->grabWindow(0, left, top, right - left, bottom - top).toImage();
    if (grabbed.isNull()) {
        return {};
    }
    const QPoint origin(qRound(left * ratio), qRound(top * ratio));
    return grabbed.copy(QRect(area.topLeft() - origin, area.size()));
}

ScreenGrabber& screenGrabber() {
    static ScreenGrabber grabber = grabPrimaryScreen;
    return grabber;
}

// The primary screen in device pixels from its top-left corner; empty without a screen.
QRect primaryScreenInDevicePixels() {
    const QScreen* const screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    return DeviceRect(QRect(QPoint(0, 0), screen->geometry().size()), screen->devicePixelRatio());
}

} // namespace

QRect DeviceRect(const QRect& logical, qreal ratio) {
    if (ratio == 1.0) {
        return logical;
    }
    return {QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio)),
            QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio))};
}

ScreenGrabber SetScreenGrabber(ScreenGrabber grabber) {
    if (!grabber) {
        grabber = grabPrimaryScreen;
    }
    return std::exchange(screenGrabber(), std::move(grabber));
}

void GrabScreen(const QRect& area, QImage& target) {
    const QRect onScreen = area & primaryScreenInDevicePixels();
    QImage copy = onScreen.isEmpty() ? QImage() : screenGrabber()(onScreen);
    copy.setDevicePixelRatio(1.0);
    // The usual case, the whole area on the screen: the copy is the target, with no white
    // background to fill and paint over first.
    if (onScreen == area && copy.size() == area.size() && copy.format() == QImage::Format_RGB32) {
        target = std::move(copy);
        return;
    }
    target = QImage(area.size(), QImage::Format_RGB32);
    target.fill(Qt::white);
    if (copy.isNull() || target.isNull()) {
        return;
    }
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect placed(onScreen.topLeft() - area.topLeft(), onScreen.size());
    painter.setClipRect(placed);
    painter.drawImage(placed.topLeft(), copy);
}
