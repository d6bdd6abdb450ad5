// The main window: the car's entries, the option choices, the calculate button and the prices.
#include "Unit1.h"

#include "Unit2.h"
#include "errors.h"
#include "handlerguard.h"
#include "valuation.h"

#include <chrono>

namespace {
std::chrono::year_month_day toYearMonthDay(QDate date) {
    return std::chrono::year_month_day{std::chrono::year{date.year()},
                                       std::chrono::month{static_cast<unsigned>(date.month())},
                                       std::chrono::day{static_cast<unsigned>(date.day())}};
}

void applyText(const std::optional<std::string>& field, auto&& apply) {
    if (field.has_value()) {
        apply(QString::fromStdString(*field));
    }
}
} // namespace

TForm1::TForm1(QWidget* parent)
    : TForm(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint) {
    setupUi(this);
    DefinitionLoaded();
    DateTimePicker1->setFocus();

    connectGuarded(this, &TForm::created, this, &TForm1::FormCreate);
    connectGuarded(BitBtn1, &TBitBtn::Click, this, &TForm1::BitBtn1Click);
    connectGuarded(BitBtn2, &TBitBtn::Click, this, &TForm1::BitBtn2Click);
    connectGuarded(BitBtn3, &TBitBtn::Click, this, &TForm1::BitBtn3Click);
}

QDate TForm1::Today() const {
    return QDate::currentDate();
}

void TForm1::FormCreate(QObject* /*Sender*/) {
    Form1->Edit1->setText(QString());
    Form1->Edit2->setText(QString());
    Form1->Edit3->setText(QString());
    Form1->Edit4->setText(QString());
}

void TForm1::BitBtn1Click(QObject* /*Sender*/) {
    TValuationInput input;
    input.Today = toYearMonthDay(Form1->Today());
    input.FirstRegistration = toYearMonthDay(Form1->DateTimePicker1->date());
    input.MileageText = Form1->Edit1->text().toStdString();
    input.GuideValueText = Form1->Edit2->text().toStdString();
    input.EngineIndex = Form1->RadioGroup4->ItemIndex();
    input.RangeIndex = Form1->RadioGroup1->ItemIndex();
    input.ClimIndex = Form1->RadioGroup2->ItemIndex();
    input.NavIndex = Form1->RadioGroup3->ItemIndex();
    input.CruiseControl = Form1->CheckBox1->isChecked();
    input.Leather = Form1->CheckBox2->isChecked();
    input.Xenon = Form1->CheckBox3->isChecked();
    input.Sunroof = Form1->CheckBox4->isChecked();
    input.Esp = Form1->CheckBox5->isChecked();

    const TValuationResult result = ComputeValuation(input);

    applyText(result.AgeHint,
              [](const QString& text) { Form1->DateTimePicker1->setToolTip(text); });
    applyText(result.OptionsHint, [](const QString& text) { Form1->GroupBox2->setToolTip(text); });
    applyText(result.NormalMileageHint,
              [](const QString& text) { Form1->Edit1->setToolTip(text); });
    applyText(result.GuidePriceText, [](const QString& text) { Form1->Edit3->setText(text); });
    applyText(result.TradeInPriceText, [](const QString& text) { Form1->Edit4->setText(text); });

    if (result.ConversionError.has_value()) {
        throw EConvertError("'" + *result.ConversionError +
                            "' n'est pas une valeur entière correcte");
    }
}

void TForm1::BitBtn2Click(QObject* /*Sender*/) {
    Form2->Show();
}

void TForm1::BitBtn3Click(QObject* /*Sender*/) {
    Form1->Close();
}
