// The program's look and language on any desktop: Qt's own texts translated, a light palette.
#include "desktop.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QStyleHints>
#include <QToolTip>
#include <QTranslator>
#include <algorithm>
#include <iterator>

bool LoadQtTranslations(const QLocale& locale) {
    // "qt" is the catalogue that pulls in Qt's module translations (qtbase, …).
    auto* const translator = new QTranslator(QCoreApplication::instance());
    const QStringList folders = QtTranslationFolders();
    if (std::none_of(folders.begin(), folders.end(), [&](const QString& folder) {
            return translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder);
        })) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // A right-to-left language's catalogue turns the whole layout round; the windows are
    // French and drawn left to right, only Qt's own texts follow the user's language.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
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
