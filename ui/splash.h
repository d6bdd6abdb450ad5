// The splash window: the maker's picture fading in over the desktop, then held for three seconds.
#pragma once

#include "compositor.h"
#include "timer.h"
#include "ui_splash.h"

#include <QDialog>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>

class TSplashfrm : public QDialog, private Ui::TSplashfrm {
    Q_OBJECT

public:
    explicit TSplashfrm(QWidget* parent = nullptr);
    ~TSplashfrm() override;

    TTimer* const FadeTimer;
    TTimer* const HideTimer;
    using Ui::TSplashfrm::Splashimg;

    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender);
    void FormShow(QObject* Sender);
    void FadeTimerTimer(QObject* Sender);
    void HideTimerTimer(QObject* Sender);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void closeIfStalled();
    bool closing_ = false;
    // Chosen once, before the window exists: a translucent window needs a visual with alpha.
    const FadeWay fadeWay_;
};

inline TSplashfrm* Splashfrm = nullptr;

// Copy of the screen under the window, taken just before it appears, in the screen's device pixels.
inline QImage ScreenShot;
// The untouched splash picture, at the screen's device resolution once the window is placed;
// every frame starts again from it.
inline QImage SplashCopy;
// Fade progress in percent, 0 to 100.
inline int FadeProgress = 0;

// Per channel: dest := dest * (100 - weight) div 100 + source * weight div 100, rows from the top.
// Both images become 24-bit; the bytes that pad a row are left alone.
void BlendBitmaps(QImage& Dest, QImage& Source, std::uint8_t SourceWeight);

// Fills `target` with what the primary screen shows in `area`, in device pixels from the screen's
// top-left corner; whatever the grab cannot give, including the part of `area` outside the screen,
// stays white.
void GrabScreen(const QRect& area, QImage& target);

// The device pixels that a window at `logical` (from the screen's top-left corner) covers on a
// screen of `ratio` device pixels per logical pixel, rounded as Qt places and sizes windows.
QRect DeviceRect(const QRect& logical, qreal ratio);

// `picture` drawn at `ratio`: each pixel repeated at whole ratios, smoothly resampled otherwise;
// the picture itself at ratio 1. The result is 24-bit and carries the ratio.
QImage ScaledToDevice(const QImage& picture, qreal ratio);

// Where the top-left corner goes so that a window of `windowSize` is centred on a screen of
// `screenSize`: halves round to the even neighbour, no clamping.
int CentredOrigin(int screenSize, int windowSize);

// Copies an area that lies on the primary screen, in device pixels from its top-left corner; an
// empty image when it cannot.
using ScreenGrabber = std::function<QImage(const QRect& area)>;
// Replaces the way the screen is copied (offscreen platforms have no screen to copy) and returns
// the previous one; an empty function restores the real grab.
ScreenGrabber SetScreenGrabber(ScreenGrabber grabber);
