// The hint rule: which control's hint shows under the mouse, when it appears and when it goes.
#include "hints.h"

#include "descriptions.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolTip>

namespace {
// Shows a control's hint once the mouse has rested on it and takes it away after a while or on
// input. Events enter through eventFilter, which finds the widget under the pointer and passes it
// to mouseOver; that starts showTimer_, whose timeout runs showPending, which in turn starts
// hideTimer_ for expire. A control waits in pending_, moves to shown_ while its tip is up, and
// stays in expired_ afterwards so that its hint does not return at once. The constructor installs
// no filter, so the object must be installed as one to receive events.
const char* const showHintProperty = "ShowHint";
// Qt's own tool-tip timer would keep a tip up for 10 s or more; ours hides it.
constexpr int tipLifetime = 60'000;
} // namespace

HintManager::HintManager() {
    showTimer_.setSingleShot(true);
    showTimer_.setTimerType(Qt::PreciseTimer);
    showTimer_.setInterval(ShowDelay);
    hideTimer_.setSingleShot(true);
    hideTimer_.setTimerType(Qt::PreciseTimer);
    hideTimer_.setInterval(HideDelay);
    connect(&showTimer_, &QTimer::timeout, this, &HintManager::showPending);
    connect(&hideTimer_, &QTimer::timeout, this, &HintManager::expire);
}

void HintManager::setShowHint(QWidget* control, bool on) {
    control->setProperty(showHintProperty, on);
}

// The nearest set value going outward wins, so an explicit false also stops inheritance. The
// window itself is still asked, but the search never passes on to its parent.
bool HintManager::showHint(const QWidget* control) {
    for (const QWidget* widget = control; widget != nullptr; widget = widget->parentWidget()) {
        const QVariant value = widget->property(showHintProperty);
        if (value.isValid()) {
            return value.toBool();
        }
        if (widget->isWindow()) {
            break;
        }
    }
    return false;
}

// A control with ShowHint off does not end the search: inside a panel with ShowHint on, the panel
// is returned and its hint shows.
QWidget* HintManager::hintControl(QWidget* under) {
    for (QWidget* widget = under; widget != nullptr; widget = widget->parentWidget()) {
        // The inner parts of a composite control (a date edit's line edit) are that control.
        if (widget->objectName().startsWith(QLatin1String("qt_")) && !widget->isWindow()) {
            continue;
        }
        if (showHint(widget)) {
            return widget;
        }
        if (widget->isWindow()) {
            break;
        }
    }
    return nullptr;
}

QString HintManager::hintText(const QWidget* control) {
    for (const QWidget* widget = control; widget != nullptr; widget = widget->parentWidget()) {
        if (!widget->toolTip().isEmpty()) {
            // Only the part before the first bar is shown: "Save|Save the file" gives "Save". A
            // tip starting with a bar gives an empty text, and the search still ends here.
            return widget->toolTip().section(QLatin1Char('|'), 0, 0);
        }
        if (widget->isWindow()) {
            break;
        }
    }
    return {};
}

void HintManager::updateDescriptions(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        const QWidget* const control = hintControl(widget);
        const QString description =
            describedWithUnit(widget, control != nullptr ? hintText(control) : QString());
        // A control that has lost its hint gets its old description cleared; a widget with neither
        // hint control nor unit keeps what it has.
        if (control != nullptr || !description.isEmpty()) {
            widget->setAccessibleDescription(description);
        }
    }
}

QWidget* HintManager::shownFor() const {
    return QToolTip::isVisible() ? shown_.data() : nullptr;
}

void HintManager::hideTip() {
    if (!QToolTip::isVisible()) {
        return;
    }
    QToolTip::hideText();
    // hideText() fades out after a delay of its own; the hint goes at once.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The tip's class is private to Qt, so it is recognised by name among the top-level
        // windows.
        if (widget->inherits("QTipLabel")) {
            widget->hide();
        }
    }
}

void HintManager::cancel() {
    showTimer_.stop();
    hideTimer_.stop();
    hideTip();
    // Remembered before both pointers are cleared, so that moving on over the same control does
    // not bring the hint back.
    expired_ = shown_ != nullptr ? shown_ : pending_;
    shown_ = nullptr;
    pending_ = nullptr;
}

void HintManager::expire() {
    hideTip();
    expired_ = shown_;
    shown_ = nullptr;
}

void HintManager::showPending() {
    QWidget* const control = pending_;
    pending_ = nullptr;
    if (control == nullptr || !control->isVisible()) {
        return;
    }
    const QString text = hintText(control);
    if (text.isEmpty()) {
        return;
    }
    QToolTip::showText(position_, text, control, QRect(), tipLifetime);
    shown_ = control;
    hideTimer_.start();
}

void HintManager::mouseOver(QWidget* under, QPoint globalPos) {
    QWidget* const control = hintControl(under);
    if (control == nullptr || hintText(control).isEmpty()) {
        if (shown_ != nullptr || pending_ != nullptr) {
            cancel();
        }
        // Also clears what cancel() has just remembered: coming back to the control starts a new
        // hint.
        expired_ = nullptr;
        return;
    }
    position_ = globalPos;
    if (control == shown_ && QToolTip::isVisible()) {
        return;
    }
    if (shown_ != nullptr && QToolTip::isVisible()) {
        // Moving straight from one hint to another shows the new one at once.
        pending_ = control;
        showPending();
        return;
    }
    // Reached with shown_ still set when Qt itself has hidden the tip.
    shown_ = nullptr;
    if (control == expired_) {
        return;
    }
    expired_ = nullptr;
    pending_ = control;
    // Each move restarts the delay: moves at 0 and 300 ms show the hint at 800 ms, and it expires
    // at 3300 ms.
    showTimer_.start();
}

bool HintManager::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        // Qt's own tool-tip timing is replaced by ours.
        return watched->isWidgetType();
    case QEvent::ToolTipChange:
        if (watched->isWidgetType()) {
            // Children without a tip of their own take this one, so the whole subtree is updated.
            updateDescriptions(static_cast<QWidget*>(watched));
        }
        break;
    case QEvent::MouseMove:
        if (watched->isWidgetType()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() == Qt::NoButton) {
                // Judged from the window, so the same move seen again by parents changes nothing.
                QWidget* const window = static_cast<QWidget*>(watched)->window();
                // The pointer over the tip itself must not count as having left the control.
                if (window->inherits("QTipLabel")) {
                    break;
                }
                const QPoint globalPos = mouse->globalPosition().toPoint();
                QWidget* under = window->childAt(window->mapFromGlobal(globalPos));
                mouseOver(under != nullptr ? under : window, globalPos);
            }
        }
        break;
    case QEvent::Leave:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            !watched->inherits("QTipLabel")) {
            cancel();
            expired_ = nullptr;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // Without this check, a key pressed after the hint expired would make cancel() empty
        // expired_, and the next move would show the hint again.
        if (shown_ != nullptr || pending_ != nullptr) {
            cancel();
        }
        break;
    default:
        break;
    }
    return false;
}
