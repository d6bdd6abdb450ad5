// Every locale the C library knows: the windows stay left to right, a date typed as the locale
// writes it is the date calculated with, and the prices and hints are France's.
#include "desktop.h"
#include "errorbox.h"
#include "uitestsupport.h"

#include <QFile>
#include <QSet>
#include <QTranslator>

namespace {

// The locale names the C library supports, as users set them in LANG ("sr_RS@latin", "ko_KR");
// the character set is left out, since Qt's locale does not depend on it.
QStringList supportedLocales() {
    QFile file(QStringLiteral("/usr/share/i18n/SUPPORTED"));
    QStringList names;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return names;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        QString name = line.section(QLatin1Char(' '), 0, 0);
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            const qsizetype at = name.indexOf(QLatin1Char('@'), dot);
            name = name.left(dot) + (at >= 0 ? name.mid(at) : QString());
        }
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    return names;
}

// Qt's catalogues of its own texts go again, so that one row's language never reaches the next.
void removeQtTranslations() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// What a user of `locale` types for a date: the field's own text, without the invisible marks
// that no keyboard types.
QString typedAsShown(const QLocale& locale, QDate date, const QString& format) {
    QString text;
    for (const QChar c : locale.toString(date, format)) {
        if (c.category() != QChar::Other_Format) {
            text += c;
        }
    }
    return text;
}

// Example one, the date typed in the field as the user's locale writes it.
Outputs calculateTyping(const QLocale& locale, QString* typed) {
    removeQtTranslations();
    QLocale::setDefault(locale);
    LoadQtTranslations(locale);
    createWindows();
    enterExampleOne();
    Form1->DateTimePicker1->setDate(QDate(2006, 3, 25));
    showMainWindow();
    if (QApplication::focusWidget() != Form1->DateTimePicker1) {
        Form1->DateTimePicker1->setFocus(Qt::TabFocusReason);
    }
    *typed = typedAsShown(locale, QDate(2007, 3, 10), Form1->DateTimePicker1->displayFormat());
    typeText(Form1->DateTimePicker1, *typed);
    QTest::keyClick(Form1->DateTimePicker1, Qt::Key_Tab);
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    return Outputs::read();
}

// Widgets of the window laid out from the right.
QStringList mirrored(const QWidget* window) {
    QStringList names;
    if (window->isRightToLeft()) {
        names.append(window->objectName());
    }
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isRightToLeft()) {
            names.append(child->objectName().isEmpty()
                             ? QString::fromLatin1(child->metaObject()->className())
                             : child->objectName());
        }
    }
    return names;
}

Outputs france;
QStringList unknownToQt;

} // namespace

class TestLocales : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QString typed;
        france = calculateTyping(QLocale(QLocale::French, QLocale::France), &typed);
        QCOMPARE(typed, QStringLiteral("10/03/2007"));
        QCOMPARE(france.guidePrice, QStringLiteral("9818"));
        QCOMPARE(france.tradeInPrice, QStringLiteral("8345"));
        cleanup();
    }

    void cleanup() {
        Application->Hints().cancel();
        Application->DestroyForms();
        removeQtTranslations();
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    void cleanupTestCase() {
        // Told, not failed: the program then runs with the locale Qt falls back to, and was
        // judged so.
        if (!unknownToQt.isEmpty()) {
            qInfo("Locales Qt has no data of its own for (judged with its fallback): %s",
                  qPrintable(unknownToQt.join(QLatin1Char(' '))));
        }
    }

    void sameAsFrance_data() {
        QTest::addColumn<QString>("name");
        const QStringList names = supportedLocales();
        if (names.isEmpty()) {
            QSKIP("this system lists no C library locales (/usr/share/i18n/SUPPORTED)");
        }
        for (const QString& name : names) {
            QTest::newRow(qPrintable(name)) << name;
        }
    }
    void sameAsFrance() {
        QFETCH(QString, name);
        const QLocale locale(name);
        if (locale.language() == QLocale::C && !name.startsWith(QLatin1Char('C'))) {
            unknownToQt.append(name);
        }
        ErrorRecorder errors;
        QString typed;
        const Outputs outputs = calculateTyping(locale, &typed);
        const QString context = QStringLiteral("typed '%1' in '%2'")
                                    .arg(typed, Form1->DateTimePicker1->displayFormat());
        QVERIFY2(Form1->DateTimePicker1->date() == QDate(2007, 3, 10),
                 qPrintable(context + QStringLiteral(" -> ") +
                            Form1->DateTimePicker1->date().toString(Qt::ISODate)));
        QVERIFY2(errors.log.empty(), qPrintable(errors.texts().join(QLatin1Char('|'))));
        QVERIFY2(outputs == france, qPrintable(context + outputs.describe()));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(mirrored(Form1), QStringList());
        QCOMPARE(mirrored(Form2), QStringList());
        const TErrorBox box(Application->Title(), QStringLiteral("'x' n'est pas une valeur."));
        QCOMPARE(mirrored(&box), QStringList());
    }
};

DAVI_TEST_MAIN(TestLocales)
#include "tst_locales.moc"
