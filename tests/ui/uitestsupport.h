// Main-window test support: a main window whose clock the test sets, created the program's way.
#pragma once

#include "Unit1.h"
#include "Unit2.h"
#include "hints.h"
#include "testsupport.h"

#include <QDate>

// Shared by every form of type TTestForm1 and read again on each call of Today(). A test that
// changes it leaves the new date to the tests after it.
inline QDate testToday{2010, 6, 15};

class TTestForm1 : public TForm1 {
public:
    using TForm1::TForm1;

protected:
    QDate Today() const override { return testToday; }
};

// The state that a calculation can change.
struct Outputs {
    QString ageHint, optionsHint, mileageHint, guidePrice, tradeInPrice;

    static Outputs read() {
        return {Form1->DateTimePicker1->toolTip(), Form1->GroupBox2->toolTip(),
                Form1->Edit1->toolTip(), Form1->Edit3->text(), Form1->Edit4->text()};
    }
    bool operator==(const Outputs&) const = default;

    QString describe() const {
        // Prices are cut to 40 characters to keep a failure message short; operator== still
        // compares them whole.
        return QStringLiteral("[%1 | %2 | %3 | prices '%4' '%5']")
            .arg(ageHint, optionsHint, mileageHint, guidePrice.left(40), tradeInPrice.left(40));
    }
};

// Example 1 of the valuation: 9818 and 8345.
inline void enterExampleOne() {
    testToday = QDate(2010, 6, 15);
    Form1->DateTimePicker1->setDate(QDate(2007, 3, 10));
    Form1->Edit1->setText(QStringLiteral("95000"));
    Form1->Edit2->setText(QStringLiteral("9800"));
    Form1->CheckBox1->setChecked(true);
    Form1->CheckBox5->setChecked(true);
}

// Form1 gets the derived type through the explicit template argument, so its clock is testToday.
inline void createWindows() {
    Application->CreateForm<TTestForm1>(Form1);
    Application->CreateForm(Form2);
}

// A failed QVERIFY returns from this helper only; the calling test goes on.
inline void showMainWindow() {
    Form1->show();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}
