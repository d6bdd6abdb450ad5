// Base of the program's windows: creation event, centring on first show, Show and Close.
#include "form.h"

#include "application.h"
#include "fonts.h"
#include "handlerguard.h"
#include "hints.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

TForm::TForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void TForm::DefinitionLoaded() {
    applyFontPixelSizes(this);
    for (QLabel* label : findChildren<QLabel*>()) {
        label->adjustSize();
    }
    HintManager::updateDescriptions(this);
}

void TForm::DoCreate() {
    guarded([this] { emit created(this); });
}

void TForm::Show() {
    show();
    raise();
    activateWindow();
}

void TForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && Application != nullptr) {
        // Secondary windows belong to the main one: no task-bar entry of their own.
        QWidget* const main = Application->MainForm();
        if (main != nullptr && main != this && main->windowHandle() != nullptr &&
            windowHandle() != nullptr) {
            windowHandle()->setTransientParent(main->windowHandle());
        }
    }
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        // Centred on the primary screen the first time; later showings keep the last place.
        // Truncated and clamped to keep the title bar on screen; the splash rounds (CentredOrigin).
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            const QSize outer = frameGeometry().size();
            move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                 area.y() + std::max(0, (area.height() - outer.height()) / 2));
        }
    }
    QWidget::showEvent(event);
}
