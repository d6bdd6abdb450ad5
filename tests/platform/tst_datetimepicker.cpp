// The date picker: typed dates as people type them, and the locale's order with a four-digit year.
#include "datetimepicker.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <memory>

namespace {
// A window with the picker and the control that Tab reaches next.
struct PickerWindow {
    // The default locale is set before the widgets are created because a QWidget takes its locale
    // from the default at creation; set later, the picker would keep the previous one. The layout
    // places the picker before the line edit, and both are children of the window, which deletes
    // them.
    explicit PickerWindow(const QLocale& locale) {
        QLocale::setDefault(locale);
        window = std::make_unique<QWidget>();
        auto* const layout = new QVBoxLayout(window.get());
        picker = new TDateTimePicker(window.get());
        next = new QLineEdit(window.get());
        layout->addWidget(picker);
        layout->addWidget(next);
        // A fixed start date that the tests rely on. Day 25 cannot be a month, so the shown text
        // proves the order of the parts, and 2006 is the year that must survive when a typed year
        // stays unfinished.
        picker->setDate(QDate(2006, 3, 25));
        window->show();
        window->activateWindow();
        // Focus is given as if by Tab, for which QDateTimeEdit selects its first section. The
        // typing tests send their keys without choosing a section, so they depend on starting
        // there.
        picker->setFocus(Qt::TabFocusReason);
    }
    // The default locale is global to the process, so it is put back to French (France) after each
    // window; otherwise one row's locale would leak into the next test. The value is fixed, not
    // the one found at construction.
    ~PickerWindow() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    PickerWindow(const PickerWindow&) = delete;
    PickerWindow& operator=(const PickerWindow&) = delete;

    // The sole owner: the two raw pointers below refer to children of this widget, stay valid as
    // long as it does and must not be deleted separately.
    std::unique_ptr<QWidget> window;
    TDateTimePicker* picker = nullptr;
    QLineEdit* next = nullptr;
};
} // namespace

// Each test slot is paired with a _data() slot that fills a table, and Qt Test runs the slot once
// per row. Apart from fourDigitYearFormat, which calls a static function, the tests build a fresh
// PickerWindow per row, so date, focus and locale start the same way each time. The tests with
// keys type into the picker, leave it with Tab, and only then read the date and the text.
class TestDateTimePicker : public QObject {
    Q_OBJECT

private slots:
    // Rows pair a locale with the text expected for 25 March 2006, the date PickerWindow sets. The
    // order, the separators and the zero padding are the locale's own; the year must have four
    // digits even where the locale's short format has two, as in de_DE: 25.03.2006.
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
        // Padding comes from the locale as well: the month is shown as 3, not 03.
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
        // The braces matter: with round brackets, PickerWindow w(QLocale(locale)) would declare a
        // function and build no window.
        PickerWindow w{QLocale(locale)};
        // Only the text is read, so this test need not wait for the window to become active,
        // unlike those that send keys.
        QCOMPARE(w.picker->text(), shown);
    }

    // Rows give a date format and what fourDigitYearFormat() must return. A bare yy becomes yyyy,
    // an existing yyyy is kept, and quoted text is copied unchanged, quotes included.
    void fourDigitYearFormat_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two-digit year") << "dd.MM.yy"
                                        << "dd.MM.yyyy";
        QTest::newRow("four-digit year kept") << "dd/MM/yyyy"
                                              << "dd/MM/yyyy";
        QTest::newRow("year first") << "yy/M/d"
                                    << "yyyy/M/d";
        // The y between quotes is literal text, so only the yy before it is widened.
        QTest::newRow("quoted y kept") << "d.M.yy 'y'"
                                       << "d.M.yyyy 'y'";
        // Inside a literal, two quotes in a row stand for one quote character, so 'd''yy' is a
        // single literal reading d'yy. Its yy must stay; only the last yy, outside the quotes,
        // becomes yyyy.
        QTest::newRow("doubled quote inside a literal") << "d 'd''yy' yy"
                                                        << "d 'd''yy' yyyy";
        // The input holds a U+200F mark after the day and another after the month. Both are
        // dropped, and the year is widened in the same pass, giving d/M/yyyy.
        QTest::newRow("right-to-left marks left out")
            << QString::fromUtf8("d\u200f/M\u200f/yy") << "d/M/yyyy";
    }
    void fourDigitYearFormat() {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(TDateTimePicker::fourDigitYearFormat(format), expected);
    }

    // Rows give a locale, the keys typed, the date the picker must then hold and the text it must
    // show once left. The typed form may differ from the shown one: the text returns to the
    // locale's separators, padding and digits.
    void typing_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        // Keys and shown text are decoded as UTF-8 because some rows hold Arabic, Persian or
        // Bengali digits; locale names are plain ASCII, for which Latin-1 is enough.
        const auto row = [](const char* name, const char* locale, const char* keys, QDate date,
                            const char* shown) {
            QTest::newRow(name) << QString::fromLatin1(locale) << QString::fromUtf8(keys) << date
                                << QString::fromUtf8(shown);
        };
        row("French, with slashes", "fr_FR", "10/03/2007", QDate(2007, 3, 10), "10/03/2007");
        // Without separators a part ends when it is full: 10032007 splits into 10, 03 and 2007.
        row("French, digits only", "fr_FR", "10032007", QDate(2007, 3, 10), "10/03/2007");
        // Here the separator ends a part that is not full: 1/ gives day 1 and 3/ gives month 3,
        // and the text is then padded to 01/03/2007.
        row("French, short parts", "fr_FR", "1/3/2007", QDate(2007, 3, 1), "01/03/2007");
        row("French, twentieth century", "fr_FR", "01/01/1995", QDate(1995, 1, 1), "01/01/1995");
        // The dash is not this locale's separator, yet it must end a part just as the slash does,
        // and the text shows slashes again. The next two rows ask the same of a blank and a point.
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
        // After the last part there is nothing to step to, so the extra slash must neither change
        // the date nor move the focus out of the field.
        row("separator after the year stays", "fr_FR", "10/03/2007/", QDate(2007, 3, 10),
            "10/03/2007");
        // A separator followed by a blank must count as one step. If the blank stepped again, the
        // 3 meant for the month would land in the year.
        row("French, a separator and a blank", "fr_FR", "1/ 3/ 2007", QDate(2007, 3, 1),
            "01/03/2007");
        // The keys stop at the day, while the shown text ends with the full stop that belongs to
        // the Korean format. The next row types that final stop too.
        row("Korean, a full stop and a blank", "ko_KR", "2019. 7. 14", QDate(2019, 7, 14),
            "2019. 7. 14.");
        row("Korean, two-digit month", "ko_KR", "2019. 11. 4.", QDate(2019, 11, 4), "2019. 11. 4.");
        row("Hungarian, a full stop and a blank", "hu_HU", "2019. 07. 14.", QDate(2019, 7, 14),
            "2019. 07. 14.");
        row("Hungarian, short parts", "hu_HU", "2019. 1. 2.", QDate(2019, 1, 2), "2019. 01. 02.");
        row("Hebrew, day first", "he_IL", "14.7.2019", QDate(2019, 7, 14), "14.7.2019");
        row("Arabic, its own digits", "ar_EG", "١٤/٧/٢٠١٩", QDate(2019, 7, 14), "١٤/٧/٢٠١٩");
        // Latin digits are accepted as well, but the text comes out in the locale's digits, the
        // same as in the row above.
        row("Arabic, Latin digits", "ar_EG", "14/7/2019", QDate(2019, 7, 14), "١٤/٧/٢٠١٩");
        row("Persian, year first in its own digits", "fa_IR", "۲۰۱۹/۷/۱۴", QDate(2019, 7, 14),
            "۲۰۱۹/۷/۱۴");
        row("Bengali, its own digits", "bn_BD", "১৪/৭/২০১৯", QDate(2019, 7, 14), "১৪/৭/২০১৯");
    }
    // Types a row's keys into a fresh window, leaves the field with one Tab, then compares the
    // date, the text and where the focus went.
    void typing() {
        QFETCH(QString, locale);
        QFETCH(QString, keys);
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        PickerWindow w{QLocale(locale)};
        // Keyboard focus is only real in an active window, so both waits must pass before the
        // first key is sent.
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QTRY_VERIFY(w.picker->hasFocus());
        typeText(w.picker, keys);
        // Checked before Tab is pressed, since afterwards the focus is meant to be elsewhere. It
        // catches a separator that walks out of the field from the last part.
        QVERIFY2(w.picker->hasFocus(), "a typed key left the date field");
        QTest::keyClick(w.picker, Qt::Key_Tab);
        // A single Tab must be enough, whichever part the typing ended in.
        QCOMPARE(QApplication::focusWidget(), w.next);
        QCOMPARE(w.picker->date(), date);
        QCOMPARE(w.picker->text(), shown);
        // An empty neighbour proves that no typed character spilled over into it.
        QVERIFY(w.next->text().isEmpty());
    }

    // A right-to-left language turns the application's layout round (Qt's catalogue for it does):
    // the field still shows and takes its parts in the locale's order, from the left.
    void rightToLeftLanguage_data() {
        // There is no date column because the three rows type the same day, 14 July 2019. The
        // Persian row is typed in Latin digits and must be shown in Persian ones.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Hebrew") << "he_IL"
                                << "14.7.2019"
                                << "14.7.2019";
        QTest::newRow("Arabic") << "ar_EG" << QString::fromUtf8("١٤/٧/٢٠١٩")
                                << QString::fromUtf8("١٤/٧/٢٠١٩");
        QTest::newRow("Persian") << "fa_IR" << QString::fromUtf8("2019/7/14")
                                 << QString::fromUtf8("۲۰۱۹/۷/۱۴");
    }
    void rightToLeftLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        // The direction is turned before the window is built, so the picker is created in a
        // right-to-left application.
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        // A failed QVERIFY or QCOMPARE returns from the slot at once, so the reset is left to a
        // scope guard. Being declared before the window, it runs after the window is destroyed.
        const auto restore =
            qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        PickerWindow w{QLocale(locale)};
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        // The picker must stay left to right although the application is not.
        QCOMPARE(w.picker->layoutDirection(), Qt::LeftToRight);
        typeText(w.picker, keys);
        QTest::keyClick(w.picker, Qt::Key_Tab);
        QCOMPARE(w.picker->date(), QDate(2019, 7, 14));
        QCOMPARE(w.picker->text(), shown);
    }

    // The year receives only two of its four digits. In the second row 100307 fills day 10 and
    // month 03 and leaves 07 for the year.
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
        // An unfinished year is not guessed into some century: the field keeps the year it had,
        // and shows the date it holds.
        QCOMPARE(w.picker->date().year(), 2006);
        // The expected text is built from the picker's own date, locale and format, so this holds
        // the display to the stored date without fixing the day or the month.
        QCOMPARE(w.picker->text(),
                 w.picker->locale().toString(w.picker->date(), w.picker->displayFormat()));
    }

    // A date that cannot be read whole leaves nothing silent: after the field is left, it shows
    // the date it holds, the one a calculation takes.
    void unreadableDateShowsWhatIsHeld_data() {
        // Each row is a complete entry that names no real day: a day beyond the month's end, or a
        // zero or too large part. The table has no expected date, because the test asks only that
        // the text and the held date agree.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("keys");
        QTest::newRow("French, 31 February") << "fr_FR"
                                             << "31/02/2007";
        QTest::newRow("French, day 0") << "fr_FR"
                                       << "00/03/2007";
        QTest::newRow("French, month 13") << "fr_FR"
                                          << "10/13/2007";
        QTest::newRow("French, year 0") << "fr_FR"
                                        << "10/03/0000";
        QTest::newRow("Korean, 30 February") << "ko_KR"
                                             << "2007. 2. 30.";
    }
    void unreadableDateShowsWhatIsHeld() {
        QFETCH(QString, locale);
        QFETCH(QString, keys);
        PickerWindow w{QLocale(locale)};
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QTest::keyClicks(w.picker, keys);
        QTest::keyClick(w.picker, Qt::Key_Tab);
        // Checked before the text: an invalid date formats to an empty string, which would match
        // an empty field in the comparison below.
        QVERIFY(w.picker->date().isValid());
        QCOMPARE(w.picker->text(),
                 w.picker->locale().toString(w.picker->date(), w.picker->displayFormat()));
    }

    // The indexes match these names only because the test fixes the French locale, whose order is
    // day, month, year.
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
        // Starts from the given part. A plain QDateTimeEdit uses Tab to move to the next section,
        // so from the day or the month one Tab would stay inside; here it must reach the next
        // control.
        w.picker->setCurrentSectionIndex(part);
        QTest::keyClick(w.picker, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.next);
        // Passing through the field without typing must leave the date as it was.
        QCOMPARE(w.picker->date(), QDate(2006, 3, 25));
    }
};

DAVI_TEST_MAIN(TestDateTimePicker)
#include "tst_datetimepicker.moc"
