// Entries as users make them: dates typed in the picker under several locales, very long pastes.
#include "uitestsupport.h"

#include <QClipboard>
#include <QLineEdit>

namespace {
void calculate() {
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
}

QString message(const QString& text) {
    // The text the error must carry, with the entry quoted in full however long it is.
    return QLatin1Char('\'') + text + QStringLiteral("' n'est pas une valeur entière correcte.");
}

// "mot mot mot …" or "xxxx…", exactly `length` characters.
QString longText(qsizetype length, bool withSpaces) {
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        // Every eighth character is a space, so a length of 10 gives seven x, a space and two x.
        // At 100000, a multiple of 8, the last character is a space, so trimming the entry would
        // show up as well.
        text += withSpaces && text.size() % 8 == 7 ? QLatin1Char(' ') : QLatin1Char('x');
    }
    return text;
}
} // namespace

// There is no init() here: each test calls createWindows() itself, because the date test must set
// its locale first.
class TestInput : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        // Cancels the hints while the forms still exist, then destroys the forms. cleanup() runs
        // after a failed test too, so the French locale set below is back for the next case.
        Application->Hints().cancel();
        Application->DestroyForms();
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    void typedDateGivesThePrices_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("French") << "fr_FR"
                                << "10/03/2007"
                                << "10/03/2007";
        QTest::newRow("German, two-digit short year") << "de_DE"
                                                      << "10.03.2007"
                                                      << "10.03.2007";
        // Tells the orders apart: read day first, the same keys would mean 3 October, while the
        // test expects 10 March.
        QTest::newRow("US English, month first") << "en_US"
                                                 << "3/10/2007"
                                                 << "3/10/2007";
    }
    void typedDateGivesThePrices() {
        QFETCH(QString, locale);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QLocale::setDefault(QLocale(locale));
        createWindows();
        ErrorRecorder errors;
        enterExampleOne();
        // Starts from another day and year, so the final date can only come from the typed keys.
        Form1->DateTimePicker1->setDate(QDate(2006, 3, 25));
        showMainWindow();
        QTRY_COMPARE(QApplication::focusWidget(), Form1->DateTimePicker1);
        QTest::keyClicks(Form1->DateTimePicker1, keys);
        // Tab leaves the picker, which ends the entry, and must land on the mileage field without
        // changing its 95000.
        QTest::keyClick(Form1->DateTimePicker1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
        QCOMPARE(Form1->DateTimePicker1->text(), shown);
        QCOMPARE(Form1->DateTimePicker1->date(), QDate(2007, 3, 10));
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("95000"));
        calculate();
        QVERIFY(errors.log.empty());
        // 39 months are 3 full years and 3 months over; the hint gives whole years, rounded down.
        QCOMPARE(Form1->DateTimePicker1->toolTip(),
                 QStringLiteral("Age du véhicule 3 ans ou 39 mois"));
        QCOMPARE(Form1->Edit3->text(), QStringLiteral("9818"));
        QCOMPARE(Form1->Edit4->text(), QStringLiteral("8345"));
    }

    void longPasteKeptWhole_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("withSpaces");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("mileage, with spaces") << "Edit1" << true << true;
        QTest::newRow("mileage, without spaces") << "Edit1" << false << true;
        QTest::newRow("guide value, with spaces") << "Edit2" << true << true;
        QTest::newRow("guide value, without spaces") << "Edit2" << false << true;
        // The price fields show results and are not read by the calculation, so for them only the
        // paste itself is checked.
        QTest::newRow("first price field") << "Edit3" << false << false;
        QTest::newRow("second price field") << "Edit4" << true << false;
    }
    void longPasteKeptWhole() {
        QFETCH(QString, field);
        QFETCH(bool, withSpaces);
        QFETCH(bool, quoted);
        createWindows();
        ErrorRecorder errors;
        enterExampleOne();
        showMainWindow();
        const QString text = longText(100000, withSpaces);
        QApplication::clipboard()->setText(text);
        auto* const edit = Form1->findChild<QLineEdit*>(field);
        // The example has already filled the entry fields, and without this the paste would be
        // added to the old value.
        edit->clear();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // QLineEdit stops at 32767 characters by default, so 100000 fit only if the field's limit
        // was raised. Comparing the sizes first makes a cut paste fail with two short numbers.
        QCOMPARE(edit->text().size(), text.size());
        QCOMPARE(edit->text(), text);
        if (quoted) {
            calculate();
            // Exactly one message: the other entry is still the example's valid one, and the
            // calculation is expected to stop at the first bad value.
            QCOMPARE(errors.log.size(), 1u);
            QCOMPARE(errors.log[0].text, message(text));
        }
    }
};

DAVI_TEST_MAIN(TestInput)
#include "tst_input.moc"
