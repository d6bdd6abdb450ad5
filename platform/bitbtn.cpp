// A push button with a two-image picture (normal, disabled) and a kind: none, help or close.
#include "bitbtn.h"

#include "handlerguard.h"
#include "pictures.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    // Enter in an edit never presses a button.
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QAbstractButton::clicked, this, &TBitBtn::raiseClick);
}

void TBitBtn::setKind(Kind kind) {
    kind_ = kind;
    if (glyph_.isNull()) {
        switch (kind) {
        case bkHelp:
            applyGlyph(StoredPicture(":/buttons/help.xpm"));
            break;
        case bkClose:
            applyGlyph(StoredPicture(":/buttons/close.xpm"));
            break;
        case bkCustom:
            setIcon(QIcon());
            break;
        }
    }
}

void TBitBtn::setGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    applyGlyph(glyph);
}

void TBitBtn::applyGlyph(const QPixmap& glyph) {
    if (glyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* const row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == transparent) {
                row[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    const bool twoImages = image.width() >= 2 * image.height();
    const int width = twoImages ? image.width() / 2 : image.width();
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image.copy(0, 0, width, image.height())), QIcon::Normal);
    if (twoImages) {
        icon.addPixmap(QPixmap::fromImage(image.copy(width, 0, width, image.height())),
                       QIcon::Disabled);
    }
    setIcon(icon);
    setIconSize(QSize(width, image.height()));
}

void TBitBtn::raiseClick() {
    guarded([this] {
        if (kind_ == bkClose) {
            if (QWidget* const form = window(); form != this) {
                form->close();
                return;
            }
        }
        // No control carries a help context, so a help-kind press raises the click as well.
        emit Click(this);
    });
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button as Space does, though it is never a default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
