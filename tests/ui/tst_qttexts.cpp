// Qt's own texts in the user's language: the edit fields' context menu and the date picker's
// drop-down calendar, with the translations the program finds (on Windows those it brings in its
// folder), for each language and for the locale the system gives the program.
#include "desktop.h"
#include "uitestsupport.h"

#include <QCalendarWidget>
#include <QDir>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QTranslator>
#include <memory>

namespace {
struct Language {
    const char* name;
    const char* locale;
    const char* undo;
    const char* copy;
    const char* paste;
    const char* shownMonth;
    const char* firstMonth;
};

// The picker shows March 2006.
constexpr Language languages[] = {
    {"French", "fr_FR", "&Annuler", "Cop&ier", "Co&ller", "mars", "janvier"},
    // A country without a catalogue of its own takes its language's.
    {"Belgian French", "fr_BE", "&Annuler", "Cop&ier", "Co&ller", "mars", "janvier"},
    {"English", "en_US", "&Undo", "&Copy", "&Paste", "March", "January"},
    {"German", "de_DE", "&Rückgängig", "&Kopieren", "Einf&ügen", "März", "Januar"},
};

void languageRows() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QString>("shownMonth");
    QTest::addColumn<QString>("firstMonth");
    for (const Language& language : languages) {
        QTest::newRow(language.name)
            << QString::fromLatin1(language.locale)
            << QStringList{QString::fromUtf8(language.undo), QString::fromUtf8(language.copy),
                           QString::fromUtf8(language.paste)}
            << QString::fromUtf8(language.shownMonth) << QString::fromUtf8(language.firstMonth);
    }
}

// Undo, Copy and Paste of Edit1's own context menu, without their shortcuts.
QStringList contextMenuTexts() {
    const std::unique_ptr<QMenu> menu(Form1->Edit1->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
        }
    }
    // Undo, Redo, Cut, Copy, Paste, then Delete and Select All.
    return texts.size() >= 5 ? QStringList{texts.at(0), texts.at(3), texts.at(4)} : texts;
}

// What the date picker's drop-down calendar shows: the month shown, and the first month of the
// month button's list.
QStringList calendarMonths() {
    showMainWindow();
    TDateTimePicker* const picker = Form1->DateTimePicker1;
    // The drop-down button, found as the date edit finds it under the mouse.
    QStyleOptionComboBox button;
    button.initFrom(picker);
    button.editable = true;
    button.subControls = QStyle::SC_All;
    const QRect arrow = picker->style()->subControlRect(QStyle::CC_ComboBox, &button,
                                                        QStyle::SC_ComboBoxArrow, picker);
    QTest::mouseClick(picker, Qt::LeftButton, {}, arrow.center());
    const QCalendarWidget* const calendar = picker->calendarWidget();
    if (!QTest::qWaitForWindowExposed(calendar->window())) {
        return {};
    }
    const auto* const month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
    if (month == nullptr || month->menu() == nullptr || month->menu()->actions().isEmpty()) {
        return {};
    }
    return {month->text(), month->menu()->actions().first()->text()};
}

// The languages of Qt's catalogues where the program finds them first.
QStringList catalogueLanguages() {
    for (const QString& folder : QtTranslationFolders()) {
        QStringList languages;
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("qt_*.qm")}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            if (!file.startsWith(QLatin1String("qt_help_"))) {
                languages.append(file.mid(3).chopped(3));
            }
        }
        if (!languages.isEmpty()) {
            return languages;
        }
    }
    return {};
}
} // namespace

class TestQtTexts : public QObject {
    Q_OBJECT

private slots:
    void init() { createWindows(); }
    void cleanup() {
        Application->DestroyForms();
        for (QTranslator* translator :
             qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QLocale::setDefault(QLocale::system());
    }

    // The locale the system gives, as the program takes it: LANG and LC_ALL here, which Wine
    // turns into Windows' user locale. DAVI_SYSTEM_LOCALE names the row a run is started for.
    void inTheSystemLanguage_data() { languageRows(); }
    void inTheSystemLanguage() {
        QFETCH(QString, locale);
        QFETCH(QStringList, menu);
        QFETCH(QString, shownMonth);
        QFETCH(QString, firstMonth);
        if (qEnvironmentVariable("DAVI_SYSTEM_LOCALE") != locale) {
            QSKIP("run for another system locale (DAVI_SYSTEM_LOCALE)");
        }
        QCOMPARE(QLocale::system().name(), locale);
        QVERIFY(LoadQtTranslations(QLocale()));
        QCOMPARE(contextMenuTexts(), menu);
        QCOMPARE(calendarMonths(), QStringList({shownMonth, firstMonth}));
    }

    void inEachLanguage_data() { languageRows(); }
    void inEachLanguage() {
        QFETCH(QString, locale);
        QFETCH(QStringList, menu);
        QFETCH(QString, shownMonth);
        QFETCH(QString, firstMonth);
        Application->DestroyForms();
        QLocale::setDefault(QLocale(locale));
        createWindows();
        QVERIFY(LoadQtTranslations(QLocale(locale)));
        QCOMPARE(contextMenuTexts(), menu);
        QCOMPARE(calendarMonths(), QStringList({shownMonth, firstMonth}));
    }

    // Without a language there is no catalogue to load, and Qt's texts stay its own.
    void noLanguageKeepsQtsOwnTexts() {
        QVERIFY(!LoadQtTranslations(QLocale::c()));
        QCOMPARE(contextMenuTexts(), QStringList({"&Undo", "&Copy", "&Paste"}));
    }

    // A catalogue loads only with every module catalogue it pulls in; one of a right-to-left
    // language must leave the windows left to right.
    void everyCatalogueLoads_data() {
        QTest::addColumn<QString>("language");
        const QStringList languages = catalogueLanguages();
        QVERIFY(!languages.isEmpty());
        for (const QString& language : languages) {
            QTest::newRow(qPrintable(language)) << language;
        }
    }
    void everyCatalogueLoads() {
        QFETCH(QString, language);
        QVERIFY(LoadQtTranslations(QLocale(language)));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QVERIFY(!Form1->isRightToLeft());
    }
};

int main(int argc, char** argv) {
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    // The system's locale, as the program has it: no language pinned.
    TApplication app(argc, argv);
    TestQtTexts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qttexts.moc"
