// Fonts of the window definitions: pixel sizes, and faces for the faces they name.
#include "fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QSet>
#include <QWidget>
#include <utility>

void applyFontPixelSizes(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren leaves out the root itself.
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
    QFont::insertSubstitution(QStringLiteral("Quill"), QStringLiteral("Z003"));
    QFont::insertSubstitution(QStringLiteral("Technical"), QStringLiteral("osifont"));
}

namespace {
// The shipped file of `family`'s face, or nothing.
QString shippedFace(const QDir& folder, const QString& family) {
    // A .ttf wins over an .otf of the same family.
    for (const QString& suffix : {QStringLiteral(".ttf"), QStringLiteral(".otf")}) {
        if (folder.exists(family + suffix)) {
            return folder.filePath(family + suffix);
        }
    }
    return {};
}
} // namespace

bool provideShippedFaces(const QWidget* window) {
    const QString folderPath = shippedFacesFolder();
    if (folderPath.isEmpty()) {
        return false;
    }
    const QDir folder(folderPath);
    QSet<QString> named;
    named.insert(window->font().family());
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        named.insert(widget->font().family());
    }
    bool loaded = false;
    for (const QString& family : std::as_const(named)) {
        if (QFontDatabase::hasFamily(family)) {
            continue;
        }
        const QStringList standIns = QFont::substitutes(family);
        for (const QString& standIn : standIns) {
            if (QFontDatabase::hasFamily(standIn)) {
                break;
            }
            const QString file = shippedFace(folder, standIn);
            if (!file.isEmpty() && QFontDatabase::addApplicationFont(file) >= 0) {
                loaded = true;
                break;
            }
        }
    }
    return loaded;
}
