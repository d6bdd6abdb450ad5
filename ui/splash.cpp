// The splash window: the maker's picture fading in over the desktop, then held for three seconds.
#include "splash.h"

#include "handlerguard.h"
#include "splashwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

QImage grabPrimaryScreen(const QRect& area) {
    QScreen* const screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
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

void make24Bit(QImage& image) {
    if (!image.isNull() && image.format() != QImage::Format_BGR888) {
        image.convertTo(QImage::Format_BGR888);
    }
}

} // namespace

ScreenGrabber SetScreenGrabber(ScreenGrabber grabber) {
    if (!grabber) {
        grabber = grabPrimaryScreen;
    }
    return std::exchange(screenGrabber(), std::move(grabber));
}

int CentredOrigin(int screenSize, int windowSize) {
    // Rounded, unclamped: no title bar to keep on screen, unlike CentredOn's truncation.
    // nearbyint keeps the default rounding mode: halves go to the even neighbour.
    return static_cast<int>(std::nearbyint(screenSize / 2.0 - windowSize / 2.0));
}

QRect DeviceRect(const QRect& logical, qreal ratio) {
    if (ratio == 1.0) {
        return logical;
    }
    return {QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio)),
            QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio))};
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

void GrabScreen(const QRect& area, QImage& target) {
    QScreen* const screen = QGuiApplication::primaryScreen();
    const QRect onScreen = screen == nullptr
                               ? QRect()
                               : area & DeviceRect(QRect(QPoint(0, 0), screen->geometry().size()),
                                                   screen->devicePixelRatio());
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

void BlendBitmaps(QImage& Dest, QImage& Source, std::uint8_t SourceWeight) {
    make24Bit(Dest);
    make24Bit(Source);
    const unsigned w = std::min<unsigned>(SourceWeight, 100);
    const int rows = std::min(Source.height(), Dest.height());
    const int bytes = 3 * std::min(Source.width(), Dest.width());
    for (int r = 0; r < rows; ++r) {
        const uchar* const s = Source.constScanLine(r);
        // Writing through scanLine() gives Dest its own pixels: the picture it shares stays intact.
        uchar* const d = Dest.scanLine(r);
        // Each channel follows the same rule, so the row is one run of bytes; 16-bit lanes hold
        // the products (at most 25500) and let the compiler vectorise the loop.
        for (int i = 0; i < bytes; ++i) {
            const auto dv = static_cast<std::uint16_t>(d[i] * (100 - w));
            const auto sv = static_cast<std::uint16_t>(s[i] * w);
            d[i] = static_cast<uchar>(dv / 100 + sv / 100);
        }
    }
}

TSplashfrm::TSplashfrm(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), FadeTimer(new TTimer(this)),
      HideTimer(new TTimer(this)), fadeWay_(HowToFade()) {
    setupUi(this);
    // The definition's purple is never painted: the window shows the screen copy or the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    if (fadeWay_ == FadeWay::ThroughCompositor) {
        // What the window leaves transparent shows what is behind it, so it is not opaque.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    setModal(true);

    FadeTimer->setObjectName(QStringLiteral("FadeTimer"));
    FadeTimer->Tag = 80;
    FadeTimer->setInterval(10);
    HideTimer->setObjectName(QStringLiteral("HideTimer"));
    HideTimer->Tag = 3;
    connect(FadeTimer, &QTimer::timeout, this, [this] {
        guarded([this] { FadeTimerTimer(FadeTimer); });
        // Also after a raise, such as a hold timer that could not be had.
        closeIfStalled();
    });
    connectGuarded(HideTimer, &QTimer::timeout, this, &TSplashfrm::HideTimerTimer);

    guarded([this] { FormCreate(this); });
}

TSplashfrm::~TSplashfrm() = default;

void TSplashfrm::FormCreate(QObject*) {
    ScreenShot = QImage();
    SplashCopy = Splashimg->Picture();
}

void TSplashfrm::FormShow(QObject*) {
    FadeProgress = 0;
    Splashimg->resize(Splashimg->Picture().deviceIndependentSize().toSize());
    resize(Splashimg->size());
    QScreen* const primary = QGuiApplication::primaryScreen();
    const QRect screen = primary != nullptr ? primary->geometry() : QRect();
    const qreal ratio = primary != nullptr ? primary->devicePixelRatio() : 1.0;
    const int Left = CentredOrigin(screen.width(), width());
    const int Top = CentredOrigin(screen.height(), height());
    // QDialog has just put the window on the monitor under the pointer; Qt 6.8 undoes a move
    // onto another monitor before the first showing unless the window is on that monitor first.
    if (QWindow* const window = windowHandle(); window != nullptr && primary != nullptr) {
        window->setScreen(primary);
    }
    move(screen.topLeft() + QPoint(Left, Top));
    // On a scaled screen the copy and every frame are made of the device pixels the window covers.
    if (fadeWay_ == FadeWay::OverScreenCopy) {
        GrabScreen(DeviceRect(QRect(Left, Top, width(), height()), ratio), ScreenShot);
        ScreenShot.setDevicePixelRatio(ratio);
    }
    SplashCopy = ScaledToDevice(SplashCopy, ratio);
    FadeTimer->setEnabled(true);
}

void TSplashfrm::FadeTimerTimer(QObject*) {
    FadeProgress += 100 / FadeTimer->Tag;
    if (Splashimg->isHidden()) {
        Splashimg->show();
    }
    Splashimg->setPicture(SplashCopy);
    if (fadeWay_ == FadeWay::ThroughCompositor) {
        // The compositor blends the picture over whatever is behind the window at this moment.
        Splashimg->setOpacity(FadeProgress / 100.0);
    } else {
        BlendBitmaps(Splashimg->Picture(), ScreenShot,
                     static_cast<std::uint8_t>(100 - FadeProgress));
    }
    // One frame per tick: paint now rather than leave it to the next pass of the loop.
    Splashimg->repaint();
    if (FadeProgress >= 100) {
        FadeTimer->setEnabled(false);
        if (HideTimer->Tag != 0) {
            HideTimer->setEnabled(true);
        }
    }
}

void TSplashfrm::HideTimerTimer(QObject*) {
    HideTimer->Tag -= 1;
    if (HideTimer->Tag <= 0) {
        HideTimer->setEnabled(false);
        close();
    }
}

void TSplashfrm::FormClose(QObject*) {
    ScreenShot = QImage();
    SplashCopy = QImage();
}

void TSplashfrm::showEvent(QShowEvent* event) {
    // Qt sends this before the window is mapped, so the grab sees what lies under it.
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        guarded([this] { FormShow(this); });
    }
}

void TSplashfrm::setVisible(bool visible) {
    const bool showing = visible && !isVisible();
    if (showing) {
        // Told before the first mapping, while the window manager still reads it.
        winId();
        KeepOutOfTaskBar(windowHandle());
    }
    QDialog::setVisible(visible);
    // Checked once showing is over: Qt runs the pending events of a splash window while showing
    // it, and a close handled there would leave exec() waiting with the window already gone.
    if (showing) {
        closeIfStalled();
    }
}

void TSplashfrm::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        // Nothing ticks after the close, whoever asked for it.
        FadeTimer->stop();
        HideTimer->stop();
        guarded([this] { FormClose(this); });
    }
    QDialog::closeEvent(event);
}

void TSplashfrm::paintEvent(QPaintEvent*) {
    // Until the first tick the window shows the screen copy, or nothing at all through a
    // compositor, so its appearance changes nothing.
    QPainter painter(this);
    if (fadeWay_ == FadeWay::ThroughCompositor) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        return;
    }
    painter.drawImage(0, 0, ScreenShot);
}

void TSplashfrm::keyPressEvent(QKeyEvent* event) {
    // The window takes no input: Escape must not end the modal display behind FormClose's back.
    event->ignore();
}

void TSplashfrm::closeIfStalled() {
    // Without a running timer the splash could never close itself and start-up would wait forever.
    if (!closing_ && !FadeTimer->isActive() && !HideTimer->isActive()) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}
