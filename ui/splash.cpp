// The splash window: the maker's picture fading in over the desktop, then held for three seconds.
#include "splash.h"

#include "handlerguard.h"
#include "screencopy.h"
#include "splashframes.h"
#include "splashwindow.h"
#include "uilog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace {

// How long the fade waits for a compositor to show the window before it starts regardless, so that
// start-up never hangs on a window that is never exposed.
constexpr int exposureWait = 10000;

// The fade's progress, in percent of the picture's share: it ends on the picture itself.
constexpr int fadeEnd = 100;

void make24Bit(QImage& image) {
    if (!image.isNull() && image.format() != QImage::Format_BGR888) {
        image.convertTo(QImage::Format_BGR888);
    }
}

} // namespace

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
    if (fadeWay_ == FadeWay::ThroughCompositor) {
        // A compositor shows the window when it gets round to it, on a busy desktop after the
        // whole fade would have run: the ticks wait for the window's first exposure.
        awaitingExposure_ = true;
        QTimer::singleShot(exposureWait, this, [this] { startFadeOnScreen(); });
        return;
    }
    FadeTimer->setEnabled(true);
}

void TSplashfrm::startFadeOnScreen() {
    if (!awaitingExposure_ || closing_) {
        return;
    }
    awaitingExposure_ = false;
    guarded([this] { FadeTimer->setEnabled(true); });
    closeIfStalled();
}

bool TSplashfrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        startFadeOnScreen();
    }
    return QDialog::eventFilter(watched, event);
}

void TSplashfrm::FadeTimerTimer(QObject*) {
    // Each tick adds fadeEnd / Tag, at least one; the last one stops at the picture, whether or
    // not Tag divides fadeEnd (with 30: 3, 6, … 99, then 100, not 102, which would be the screen).
    FadeProgress =
        std::min(fadeEnd, FadeProgress + std::max(1, fadeEnd / std::max(1, FadeTimer->Tag)));
    if (Splashimg->isHidden()) {
        Splashimg->show();
    }
    if (fadeWay_ == FadeWay::ThroughCompositor) {
        // The compositor blends the picture over whatever is behind the window at this moment.
        Splashimg->setPicture(SplashCopy);
        Splashimg->setOpacity(FadeProgress / double(fadeEnd));
    } else {
        // Converted once, on the first tick: every frame then blends two runs of 24-bit bytes.
        make24Bit(ScreenShot);
        Splashimg->setPicture(
            FadeFrame(SplashCopy, ScreenShot, static_cast<std::uint8_t>(fadeEnd - FadeProgress)));
    }
    // One frame per tick: paint now rather than leave it to the next pass of the loop.
    Splashimg->repaint();
    if (FadeProgress >= fadeEnd) {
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
        if (fadeWay_ == FadeWay::ThroughCompositor) {
            windowHandle()->installEventFilter(this);
        }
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
    if (!closing_ && !awaitingExposure_ && !FadeTimer->isActive() && !HideTimer->isActive()) {
        qCDebug(lcUi) << "splash: no timer running; closed at once";
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}
