// The program's look and language on any desktop: Qt's own texts translated, a light palette.
#include "desktop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QToolTip>
#include <QTranslator>

bool LoadQtTranslations(const QLocale& locale) {
    // "qt" is the catalogue that pulls in Qt's module translations (qtbase, …).
    auto* const translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void UseClassicLightPalette() {
    const QPalette classic = QApplication::style()->standardPalette();
    // Every role set explicitly, so that no colour of a dark desktop theme shows through.
    QPalette palette;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role != QPalette::NoRole) {
                const auto colorRole = static_cast<QPalette::ColorRole>(role);
                palette.setBrush(group, colorRole, classic.brush(group, colorRole));
            }
        }
    }
    QApplication::setPalette(palette);
    QToolTip::setPalette(palette);
}
