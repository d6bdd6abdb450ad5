// TTimer: a QTimer with an integer Tag beside it and an Enabled switch.
#pragma once

#include "errors.h"

#include <QTimer>

class TTimer : public QTimer {
public:
    explicit TTimer(QObject* parent = nullptr) : QTimer(parent) {
        // Coarse timers drift by up to 5 %; a one-second hold has to stay one second.
        setTimerType(Qt::PreciseTimer);
        setInterval(1000);
    }

    int Tag = 0;

    bool Enabled() const { return isActive(); }

    // Switching on a stopped timer starts its period afresh; switching on a running one does
    // nothing. Throws when no timer could be had.
    void setEnabled(bool enabled) {
        if (!enabled) {
            stop();
        } else if (!isActive()) {
            start();
            // A timer the system refused has id 0, though QTimer still calls it active.
            if (timerId() <= 0) {
                stop();
                throw EOutOfResources("Pas assez de timers disponibles");
            }
        }
    }
};
