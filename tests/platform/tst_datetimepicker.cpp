// The date picker: typed dates as people type them, and the locale's order with a four-digit year.
#include "datetimepicker.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <memory>

namespace {
// A window with the picker and the control that Tab reaches next.
struct PickerWindow {
    explicit PickerWindow(const QLocale& locale) {
        QLocale::setDefault(locale);
        window = std::make_unique<QWidget>();
        auto* const layout = new QVBoxLayout(window.get());
        picker = new TDateTimePicker(window.get());
        next = new QLineEdit(window.get());
        layout->addWidget(picker);
        layout->addWidget(next);
        picker->setDate(QDate(2006, 3, 25));
        window->show();
        window->activateWindow();
        picker->setFocus(Qt::TabFocusReason);
    }
    ~PickerWindow() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    PickerWindow(const PickerWindow&) = delete;
    PickerWindow& operator=(const PickerWindow&) = delete;

    std::unique_ptr<QWidget> window;
    TDateTimePicker* picker = nullptr;
    QLineEdit* next = nullptr;
};
} // namespace

class TestDateTimePicker : public QObject {
    Q_OBJECT

private slots:
    void shortFormatWithFourDigitYear_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("French") << "fr_FR"
                                << "25/03/2006";
        QTest::newRow("Belgian French, two-digit short year") << "fr_BE"
                                                              << "25/03/2006";
        QTest::newRow("Swiss French, two-digit short year") << "fr_CH"
                                                            << "25.03.2006";
        QTest::newRow("German, two-digit short year") << "de_DE"
                                                      << "25.03.2006";
        QTest::newRow("US English, month first") << "en_US"
                                                 << "3/25/2006";
        QTest::newRow("British English") << "en_GB"
                                         << "25/03/2006";
        QTest::newRow("Japanese, year first") << "ja_JP"
                                              << "2006/03/25";
    }
    void shortFormatWithFourDigitYear() {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        PickerWindow w{QLocale(locale)};
        QCOMPARE(w.picker->text(), shown);
    }

    void fourDigitYearFormat_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two-digit year") << "dd.MM.yy"
                                        << "dd.MM.yyyy";
        QTest::newRow("four-digit year kept") << "dd/MM/yyyy"
                                              << "dd/MM/yyyy";
        QTest::newRow("year first") << "yy/M/d"
                                    << "yyyy/M/d";
        QTest::newRow("quoted y kept") << "d.M.yy 'y'"
                                       << "d.M.yyyy 'y'";
        QTest::newRow("doubled quote inside a literal") << "d 'd''yy' yy"
                                                        << "d 'd''yy' yyyy";
    }
    void fourDigitYearFormat() {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(TDateTimePicker::fourDigitYearFormat(format), expected);
    }

    void typing_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        const auto row = [](const char* name, const char* locale, const char* keys, QDate date,
                            const char* shown) {
            QTest::newRow(name) << QString::fromLatin1(locale) << QString::fromLatin1(keys) << date
                                << QString::fromLatin1(shown);
        };
        row("French, with slashes", "fr_FR", "10/03/2007", QDate(2007, 3, 10), "10/03/2007");
        row("French, digits only", "fr_FR", "10032007", QDate(2007, 3, 10), "10/03/2007");
        row("French, short parts", "fr_FR", "1/3/2007", QDate(2007, 3, 1), "01/03/2007");
        row("French, twentieth century", "fr_FR", "01/01/1995", QDate(1995, 1, 1), "01/01/1995");
        row("French, dashes", "fr_FR", "10-03-2007", QDate(2007, 3, 10), "10/03/2007");
        row("French, blanks", "fr_FR", "10 03 2007", QDate(2007, 3, 10), "10/03/2007");
        row("French, points", "fr_FR", "10.03.2007", QDate(2007, 3, 10), "10/03/2007");
        row("German, with points", "de_DE", "10.03.2007", QDate(2007, 3, 10), "10.03.2007");
        row("German, digits only", "de_DE", "10032007", QDate(2007, 3, 10), "10.03.2007");
        row("German, twentieth century", "de_DE", "01011995", QDate(1995, 1, 1), "01.01.1995");
        row("German, slashes", "de_DE", "10/03/2007", QDate(2007, 3, 10), "10.03.2007");
        row("Swiss French", "fr_CH", "10.03.2007", QDate(2007, 3, 10), "10.03.2007");
        row("Belgian French", "fr_BE", "10/03/2007", QDate(2007, 3, 10), "10/03/2007");
        row("US English, month first", "en_US", "3/10/2007", QDate(2007, 3, 10), "3/10/2007");
        row("US English, two-digit month", "en_US", "12/1/1999", QDate(1999, 12, 1), "12/1/1999");
        row("separator after the year stays", "fr_FR", "10/03/2007/", QDate(2007, 3, 10),
            "10/03/2007");
    }
    void typing() {
        QFETCH(QString, locale);
        QFETCH(QString, keys);
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        PickerWindow w{QLocale(locale)};
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QTRY_VERIFY(w.picker->hasFocus());
        QTest::keyClicks(w.picker, keys);
        QVERIFY2(w.picker->hasFocus(), "a typed key left the date field");
        QTest::keyClick(w.picker, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.next);
        QCOMPARE(w.picker->date(), date);
        QCOMPARE(w.picker->text(), shown);
        QVERIFY(w.next->text().isEmpty());
    }

    void twoDigitYearIsNotGuessed_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("keys");
        QTest::newRow("French, 95") << "fr_FR"
                                    << "01/01/95";
        QTest::newRow("German, 07") << "de_DE"
                                    << "100307";
        QTest::newRow("German, 20") << "de_DE"
                                    << "10.03.20";
    }
    void twoDigitYearIsNotGuessed() {
        QFETCH(QString, locale);
        QFETCH(QString, keys);
        PickerWindow w{QLocale(locale)};
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QTest::keyClicks(w.picker, keys);
        QTest::keyClick(w.picker, Qt::Key_Tab);
        // An unfinished year is not guessed into some century: the field keeps the year it had.
        QCOMPARE(w.picker->date().year(), 2006);
    }

    void tabLeavesFromEveryPart_data() {
        QTest::addColumn<int>("part");
        QTest::newRow("day") << 0;
        QTest::newRow("month") << 1;
        QTest::newRow("year") << 2;
    }
    void tabLeavesFromEveryPart() {
        QFETCH(int, part);
        PickerWindow w{QLocale(QLocale::French, QLocale::France)};
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        w.picker->setCurrentSectionIndex(part);
        QTest::keyClick(w.picker, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.next);
        QCOMPARE(w.picker->date(), QDate(2006, 3, 25));
    }
};

DAVI_TEST_MAIN(TestDateTimePicker)
#include "tst_datetimepicker.moc"
