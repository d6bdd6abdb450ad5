// The main window: the car's entries, the option choices, the calculate button and the prices.
#pragma once

#include "form.h"
// Hidden from moc, which runs beside uic and may find this header written or not yet: what it
// writes must not depend on which of the two ran first.
#ifndef Q_MOC_RUN
#include "ui_Unit1.h"
#endif

#include <QDate>

struct TValuationInput;
struct TValuationResult;

class TForm1 : public TForm, private Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The car. The hints of the date and the mileage are filled by a calculation.
    using Ui::TForm1::DateTimePicker1; // date of first registration; hint: the car's age
    using Ui::TForm1::Edit1;           // real mileage in km, as typed; hint: the normal mileage
    using Ui::TForm1::Edit2;           // guide value ("Cote Diriz") in euros, as typed
    using Ui::TForm1::GroupBox1;       // their frame, "Renseignement concernant le véhicule"
    using Ui::TForm1::Label1;          // "Date de mise en circulation :"
    using Ui::TForm1::Label2;          // "Kilométrage du véhicule :"
    using Ui::TForm1::Label3;          // "Km", after the mileage
    using Ui::TForm1::Label4;          // "Cote Diriz :"
    using Ui::TForm1::Label5;          // "€", after the guide value
    using Ui::TForm1::RadioGroup4;     // engine: petrol, factory-fitted LPG, diesel

    // The equipment that adds value.
    using Ui::TForm1::CheckBox1;   // cruise control
    using Ui::TForm1::CheckBox2;   // leather
    using Ui::TForm1::CheckBox3;   // xenon lights
    using Ui::TForm1::CheckBox4;   // electric sunroof
    using Ui::TForm1::CheckBox5;   // ESP
    using Ui::TForm1::GroupBox2;   // their frame, "Options valorisantes"; hint: what they add
    using Ui::TForm1::RadioGroup2; // air conditioning: none, manual, automatic
    using Ui::TForm1::RadioGroup3; // navigation: none, GPS, GPS with maps

    using Ui::TForm1::RadioGroup1; // vehicle range, from "Bas de gamme" to "Haut de gamme"

    // The prices in whole euros, written by a calculation.
    using Ui::TForm1::Edit3;     // the adjusted guide price
    using Ui::TForm1::Edit4;     // the trade-in price a garage offers
    using Ui::TForm1::GroupBox3; // their frame, "Tarif"
    using Ui::TForm1::Label6;    // "Prix diriz", before the adjusted guide price
    using Ui::TForm1::Label7;    // "Prix reprise garage", before the trade-in price
    using Ui::TForm1::Label8;    // "€", after the adjusted guide price
    using Ui::TForm1::Label9;    // "€", after the trade-in price

    using Ui::TForm1::BitBtn1; // "Effectuer le calcul": calculates
    using Ui::TForm1::BitBtn2; // "A propos": shows the about window
    using Ui::TForm1::BitBtn3; // "Fermer": closes the window, which ends the program

    void FormCreate(QObject* Sender);
    void BitBtn1Click(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);

    // What the controls hold, with today's date, as the calculation reads it.
    TValuationInput entries() const;

protected:
    // The current local date, read when a calculation runs.
    virtual QDate Today() const;

private:
    // Shows what the calculation gave, one field after the other in the order it works them out;
    // a field it did not reach leaves its control as it was.
    void showValuation(const TValuationResult& result);
};

inline TForm1* Form1 = nullptr;
