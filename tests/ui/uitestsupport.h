// Main-window test support: a main window whose clock the test sets, created the program's way.
#pragma once

#include "../platform/testsupport.h"
#include "Unit1.h"
#include "Unit2.h"
#include "hints.h"

#include <QDate>

inline QDate testToday{2010, 6, 15};

class TTestForm1 : public TForm1 {
public:
    using TForm1::TForm1;

protected:
    QDate Today() const override { return testToday; }
};

inline void createWindows() {
    Application->CreateForm<TTestForm1>(Form1);
    Application->CreateForm(Form2);
}

inline void showMainWindow() {
    Form1->show();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}
