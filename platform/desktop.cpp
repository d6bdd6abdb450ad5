// The program's look and language on any desktop: Qt's own texts translated, a light palette.
#include "desktop.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QStyleHints>
#include <QToolTip>
#include <QTranslator>
#include <algorithm>
#include <iterator>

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

namespace {

// The widget classes for which platform themes give palettes of their own, which would win over
// the application's.
constexpr const char* themedClasses[] = {
    "QToolButton",      "QAbstractButton", "QCheckBox",
    "QRadioButton",     "QHeaderView",     "QAbstractItemView",
    "QMessageBoxLabel", "QTabBar",         "QLabel",
    "QGroupBox",        "QMenu",           "QMenuBar",
    "QTextEdit",        "QTextControl",    "QLineEdit",
};

bool paletteHolds(const QPalette& classic) {
    if (QApplication::palette() != classic || QToolTip::palette() != classic) {
        return false;
    }
    return std::all_of(
        std::begin(themedClasses), std::end(themedClasses),
        [&classic](const char* name) { return QApplication::palette(name) == classic; });
}

void applyPalette(const QPalette& classic) {
    QApplication::setPalette(classic);
    for (const char* name : themedClasses) {
        QApplication::setPalette(classic, name);
    }
    QToolTip::setPalette(classic);
}

// A desktop that changes its theme or colour scheme while the program runs makes Qt set its
// palettes anew: the classic one is put back each time.
class PaletteKeeper final : public QObject {
public:
    PaletteKeeper(const QPalette& classic, QObject* parent) : QObject(parent), classic_(classic) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Putting the palettes back sends the event again, once per class: one pass does.
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !applying_ &&
            !paletteHolds(classic_)) {
            applying_ = true;
            applyPalette(classic_);
            applying_ = false;
        }
        return false;
    }

private:
    QPalette classic_;
    bool applying_ = false;
};

} // namespace

QPalette ClassicLightPalette() {
#ifdef Q_OS_WIN
    // Qt's Windows palette is the system's light one.
    return QApplication::style()->standardPalette();
#else
    // Fusion's light palette, made here: Qt makes Fusion's palette dark when the platform theme
    // says the desktop is (GTK's with a dark theme, Qt 6.4).
    const QColor text(Qt::black);
    const QColor face(239, 239, 239);
    const QColor dark = face.darker(150);
    const QColor mid = face.darker(130);
    const QColor shadow = dark.darker(135);
    const QColor disabledText(190, 190, 190);
    QColor placeholder = text;
    placeholder.setAlpha(128);

    QPalette palette(text, face, face.lighter(150), dark, mid, text, QColor(Qt::white));
    palette.setBrush(QPalette::Midlight, mid.lighter(110));
    palette.setBrush(QPalette::Button, face);
    palette.setBrush(QPalette::Shadow, shadow);
    palette.setBrush(QPalette::HighlightedText, QColor(Qt::white));
    palette.setBrush(QPalette::PlaceholderText, placeholder);
    palette.setBrush(QPalette::Active, QPalette::Highlight, QColor(48, 140, 198));
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, QColor(48, 140, 198));
    palette.setBrush(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    palette.setBrush(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::ButtonText, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::Base, face);
    palette.setBrush(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
    palette.setBrush(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
    return palette;
#endif
}

void UseClassicLightPalette() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Newer Qt follows the desktop's colour scheme in what it draws itself: ask for the light one.
    QGuiApplication::styleHints()->setColorScheme(Qt::ColorScheme::Light);
#endif
    const QPalette light = ClassicLightPalette();
    // Every role set explicitly, so that no colour of a dark desktop theme shows through.
    QPalette classic;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role != QPalette::NoRole) {
                const auto colorRole = static_cast<QPalette::ColorRole>(role);
                classic.setBrush(group, colorRole, light.brush(group, colorRole));
            }
        }
    }
    applyPalette(classic);
    static QPointer<PaletteKeeper> keeper;
    if (keeper == nullptr) {
        keeper = new PaletteKeeper(classic, qApp);
        qApp->installEventFilter(keeper);
    }
}
