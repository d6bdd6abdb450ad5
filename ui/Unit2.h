// The about window: product title, maker's name and a close button.
#pragma once

#include "form.h"
// Hidden from moc, which runs beside uic and may find this header written or not yet: what it
// writes must not depend on which of the two ran first.
#ifndef Q_MOC_RUN
#include "ui_Unit2.h"
#endif

class TForm2 : public TForm, private Ui::TForm2 {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    using Ui::TForm2::BitBtn1;
    using Ui::TForm2::Label1;
    using Ui::TForm2::Label2;

    void BitBtn1Click(QObject* Sender);
};

inline TForm2* Form2 = nullptr;
