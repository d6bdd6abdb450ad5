// The splash window: the maker's picture fading in over the desktop, then held for three seconds.
#pragma once

#include "compositor.h"
#include "timer.h"
// Hidden from moc, which runs beside uic and may find this header written or not yet: what it
// writes must not depend on which of the two ran first.
#ifndef Q_MOC_RUN
#include "ui_splash.h"
#endif

#include <QDialog>
#include <QImage>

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

    // Copy of the screen under the window, taken just before it appears, in the screen's device
    // pixels; 24-bit from the first tick.
    QImage ScreenShot;
    // The untouched splash picture, at the screen's device resolution once the window is placed;
    // every frame starts again from it.
    QImage SplashCopy;
    // Fade progress in percent, 0 to 100.
    int FadeProgress = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void closeIfStalled();
    void startFadeOnScreen();
    bool closing_ = false;
    // Through a compositor, the fade starts once the window is really on the screen.
    bool awaitingExposure_ = false;
    // Chosen once, before the window exists: a translucent window needs a visual with alpha.
    const FadeWay fadeWay_;
};

inline TSplashfrm* Splashfrm = nullptr;
