// The main window: the car's entries, the option choices, the calculate button and the prices.
#pragma once

#include "form.h"
#include "ui_Unit1.h"

#include <QDate>

class TForm1 : public TForm, private Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    using Ui::TForm1::BitBtn1;
    using Ui::TForm1::BitBtn2;
    using Ui::TForm1::BitBtn3;
    using Ui::TForm1::CheckBox1;
    using Ui::TForm1::CheckBox2;
    using Ui::TForm1::CheckBox3;
    using Ui::TForm1::CheckBox4;
    using Ui::TForm1::CheckBox5;
    using Ui::TForm1::DateTimePicker1;
    using Ui::TForm1::Edit1;
    using Ui::TForm1::Edit2;
    using Ui::TForm1::Edit3;
    using Ui::TForm1::Edit4;
    using Ui::TForm1::GroupBox1;
    using Ui::TForm1::GroupBox2;
    using Ui::TForm1::GroupBox3;
    using Ui::TForm1::Label1;
    using Ui::TForm1::Label2;
    using Ui::TForm1::Label3;
    using Ui::TForm1::Label4;
    using Ui::TForm1::Label5;
    using Ui::TForm1::Label6;
    using Ui::TForm1::Label7;
    using Ui::TForm1::Label8;
    using Ui::TForm1::Label9;
    using Ui::TForm1::RadioGroup1;
    using Ui::TForm1::RadioGroup2;
    using Ui::TForm1::RadioGroup3;
    using Ui::TForm1::RadioGroup4;

    void FormCreate(QObject* Sender);
    void BitBtn1Click(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);

protected:
    // The current local date, read when a calculation runs.
    virtual QDate Today() const;
};

inline TForm1* Form1 = nullptr;
