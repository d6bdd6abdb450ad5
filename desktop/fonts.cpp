// Pixel font sizes from the window definitions, which can only name point sizes.
#include "fonts.h"

#include <QWidget>

void applyFontPixelSizes(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        const QVariant pixels = widget->property("fontPixelSize");
        if (pixels.isValid()) {
            QFont font = widget->font();
            font.setPixelSize(pixels.toInt());
            widget->setFont(font);
        }
    }
}

void installFontSubstitutes() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
}
