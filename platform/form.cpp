// Base of the program's windows: creation event, placement when shown, Show and Close.
#include "form.h"

#include "fonts.h"
#include "handlerguard.h"
#include "hints.h"
#include "placement.h"
#include "windowmanager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <optional>
#include <utility>

namespace {
QPointer<QWidget>& adoptedMainForm() {
    static QPointer<QWidget> form;
    return form;
}
} // namespace

TForm::TForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

QWidget* TForm::mainForm() {
    return adoptedMainForm();
}

void TForm::setMainForm(QWidget* form) {
    adoptedMainForm() = form;
}

void TForm::DefinitionLoaded() {
    applyFontPixelSizes(this);
    sizeLabelsToText();
    HintManager::updateDescriptions(this);
}

void TForm::sizeLabelsToText() {
    for (QLabel* label : findChildren<QLabel*>()) {
        label->adjustSize();
    }
}

void TForm::DoCreate() {
    guarded([this] { emit created(this); });
}

void TForm::Show() {
    show();
    raise();
    activateWindow();
}

void TForm::setVisible(bool visible) {
    if (!visible || isVisible() || !isWindow()) {
        QWidget::setVisible(visible);
        return;
    }
    if (!std::exchange(facesProvided_, true) && provideShippedFaces(this)) {
        // Qt finds the new faces for the fonts already set, but the widgets keep the sizes they
        // measured in the faces drawn before.
        for (QWidget* widget : findChildren<QWidget*>()) {
            QEvent fontChange(QEvent::FontChange);
            QCoreApplication::sendEvent(widget, &fontChange);
        }
        sizeLabelsToText();
    }
    create();
    QWidget* const main = mainForm();
    // Secondary windows belong to the main one: above it, no task-bar entry of their own.
    const bool owned = main != nullptr && main != this && main->windowHandle() != nullptr;
    if (owned) {
        windowHandle()->setTransientParent(main->windowHandle());
    }
    placeBeforeShowing();
    if (owned) {
        ShowTransientFor(windowHandle(), main->windowHandle(),
                         [this] { QWidget::setVisible(true); });
    } else {
        QWidget::setVisible(true);
    }
}

namespace {
// The monitor a window lies on: the one under its centre, else the nearest Qt knows of.
const QScreen* monitorOf(const QRect& frame, const QScreen* fallback) {
    const QScreen* const screen = QGuiApplication::screenAt(frame.center());
    return screen != nullptr ? screen : fallback;
}
} // namespace

void TForm::placeBeforeShowing() {
    const QScreen* const primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return;
    }
    const bool first = !placed_;
    placed_ = true;
    // Before the first mapping Qt cannot know the frame; the window manager tells what it will be.
    const QRect client = geometry();
    const QRect outside = frameGeometry();
    const std::optional<QMargins> told =
        first ? RequestFrameExtents(windowHandle()) : std::optional<QMargins>();
    const QMargins frame =
        first ? told.value_or(likelyFrame())
              : QMargins(client.left() - outside.left(), client.top() - outside.top(),
                         outside.right() - client.right(), outside.bottom() - client.bottom());
    const QSize outer = size().grownBy(frame);
    QRect monitor = primary->geometry();
    QRect placed(first ? CentredOn(monitor, outer) : outside.topLeft(), outer);

    const QWidget* const active = QApplication::activeWindow();
    if (followsActiveWindow_ && active != nullptr && active != this) {
        const QScreen* const target = monitorOf(active->frameGeometry(), active->screen());
        const QScreen* const own = monitorOf(placed, primary);
        if (target != nullptr && target != own) {
            monitor = target->geometry();
            placed.moveTopLeft(first ? CentredOn(monitor, outer)
                                     : CarriedOver(placed, own->geometry(), monitor));
        }
    }
    if (first || placed.topLeft() != outside.topLeft()) {
        setGeometry(QRect(placed.topLeft() + QPoint(frame.left(), frame.top()), size()));
    }
    // Also when told in advance: an answer given before the decoration is known can be wrong.
    if (first) {
        centreAgainWhenFrameArrives(monitor, frame);
    }
}

// A window manager that tells frames only after mapping most likely gives this window the frame
// it gave the main window: the about window then appears where it stays.
QMargins TForm::likelyFrame() const {
    const QWidget* const main = mainForm();
    if (main == nullptr || main == this || !main->isVisible() || main->windowHandle() == nullptr) {
        return {};
    }
    return main->windowHandle()->frameMargins();
}

void TForm::centreAgainWhenFrameArrives(const QRect& monitor, const QMargins& assumed) {
    const QPoint clientPlace = geometry().topLeft();
    auto centre = [this, monitor, clientPlace](const QMargins& frame) {
        // Moved meanwhile, by the user or by the window manager's own placement: left there.
        if (!isVisible() || geometry().topLeft() != clientPlace) {
            return;
        }
        const QPoint outer = CentredOn(monitor, size().grownBy(frame));
        setGeometry(QRect(outer + QPoint(frame.left(), frame.top()), size()));
    };
    WhenFrameExtentsArrive(windowHandle(), assumed, std::move(centre));
}
