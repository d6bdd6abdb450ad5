// What the X11 calls come to where there is no X11 (Windows, and systems Qt reaches otherwise).
#include "displayserver.h"
#include "splashwindow.h"
#include "windowmanager.h"

void WhenFrameExtentsArrive(QWindow* /*window*/, const QMargins& /*assumed*/,
                            std::function<void(const QMargins&)> /*arrived*/) {}

void ShowTransientFor(QWindow* /*window*/, const QWindow* /*owner*/,
                      const std::function<void()>& show) {
    show();
}

void KeepOutOfTaskBar(QWindow* /*window*/) {}

bool X11ScreenIsComposited() {
    return false;
}

bool XDisplayAnswers(const QByteArray& display) {
    return !display.isEmpty();
}
