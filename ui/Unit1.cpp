// The main window: the car's entries, the option choices, the calculate button and the prices.
#include "Unit1.h"

#include "Unit2.h"
#include "errors.h"
#include "handlerguard.h"
#include "valuation.h"

#include <chrono>

namespace {
// The fields are copied without a check: an invalid QDate reports 0 for year, month and day, which
// gives a year_month_day whose ok() is false.
std::chrono::year_month_day toYearMonthDay(QDate date) {
    return std::chrono::year_month_day{std::chrono::year{date.year()},
                                       std::chrono::month{static_cast<unsigned>(date.month())},
                                       std::chrono::day{static_cast<unsigned>(date.day())}};
}

// Only an absent field is skipped. A present but empty string is still applied and clears the
// control's text or tooltip. The bytes are read as UTF-8.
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
    // Creates the controls, so it has to run before anything below uses their pointers.
    setupUi(this);
    DefinitionLoaded();
    DateTimePicker1->setFocus();

    // FormCreate runs when created is emitted, not during construction, so this connection must
    // exist before that signal.
    connectGuarded(this, &TForm::created, this, &TForm1::FormCreate);
    connectGuarded(BitBtn1, &TBitBtn::Click, this, &TForm1::BitBtn1Click);
    connectGuarded(BitBtn2, &TBitBtn::Click, this, &TForm1::BitBtn2Click);
    connectGuarded(BitBtn3, &TBitBtn::Click, this, &TForm1::BitBtn3Click);
}

// Virtual, so a subclass can supply a fixed date; entries() asks for it anew on every call.
QDate TForm1::Today() const {
    return QDate::currentDate();
}

void TForm1::FormCreate(QObject* /*Sender*/) {
    Edit1->setText(QString());
    Edit2->setText(QString());
    Edit3->setText(QString());
    Edit4->setText(QString());
}

// Shows the result before raising the conversion error, so the fields worked out before the
// failure still reach the window. Throwing first would lose them. A direct caller must expect
// EConvertError.
void TForm1::BitBtn1Click(QObject* /*Sender*/) {
    const TValuationResult result = ComputeValuation(entries());
    showValuation(result);
    if (result.ConversionError.has_value()) {
        throw EConvertError("'" + *result.ConversionError +
                            "' n'est pas une valeur entière correcte");
    }
}

// Form2 starts as null and must be assigned before this handler can run.
void TForm1::BitBtn2Click(QObject* /*Sender*/) {
    Form2->Show();
}

void TForm1::BitBtn3Click(QObject* /*Sender*/) {
    Close();
}

// The group numbers do not follow the field order: RadioGroup4 gives the engine and RadioGroup1
// the range. Both texts go out as typed, unparsed, and the designated initialisers must keep the
// struct's declaration order.
TValuationInput TForm1::entries() const {
    return {.Today = toYearMonthDay(Today()),
            .FirstRegistration = toYearMonthDay(DateTimePicker1->date()),
            .MileageText = Edit1->text().toStdString(),
            .GuideValueText = Edit2->text().toStdString(),
            .EngineIndex = RadioGroup4->ItemIndex(),
            .RangeIndex = RadioGroup1->ItemIndex(),
            .ClimIndex = RadioGroup2->ItemIndex(),
            .NavIndex = RadioGroup3->ItemIndex(),
            .CruiseControl = CheckBox1->isChecked(),
            .Leather = CheckBox2->isChecked(),
            .Xenon = CheckBox3->isChecked(),
            .Sunroof = CheckBox4->isChecked(),
            .Esp = CheckBox5->isChecked()};
}

// With only AgeHint set, for example, the date's tooltip changes while Edit3 and Edit4 keep their
// earlier text.
void TForm1::showValuation(const TValuationResult& result) {
    applyText(result.AgeHint, [this](const QString& text) { DateTimePicker1->setToolTip(text); });
    applyText(result.OptionsHint, [this](const QString& text) { GroupBox2->setToolTip(text); });
    applyText(result.NormalMileageHint, [this](const QString& text) { Edit1->setToolTip(text); });
    applyText(result.GuidePriceText, [this](const QString& text) { Edit3->setText(text); });
    applyText(result.TradeInPriceText, [this](const QString& text) { Edit4->setText(text); });
}
