// Tests of the valuation engine: text conversion, options value, prices, hints and failures.
#include "valuation.h"

#include <QByteArray>
#include <QTest>
#include <string>

// Lets whole inputs and results be columns of a data table, through addColumn and QFETCH.
Q_DECLARE_METATYPE(TValuationInput)
Q_DECLARE_METATYPE(TValuationResult)

namespace {

// One bit per tick box, so a row can combine them in a single int: Cruise | Esp is 17, and
// AllTicks is the sum 1 + 2 + 4 + 8 + 16.
enum Tick { None = 0, Cruise = 1, Leather = 2, Xenon = 4, Sunroof = 8, Esp = 16, AllTicks = 31 };

// The values are the engine indexes given to the valuation. kilometresPerMonth_data ties each to
// its distance, so their order matters.
enum Engine { Essence = 0, Gpl = 1, Diesel = 2 };

std::chrono::year_month_day date(int day, unsigned month, int year) {
    return std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{unsigned(day)};
}

// The defaults describe a petrol car of range 0 with no options, so a row spells out only what it
// tests. Both texts are passed on unchanged, which lets rows hold blanks, bad digits or NUL bytes.
TValuationInput entries(std::chrono::year_month_day today, std::chrono::year_month_day registered,
                        std::string mileage, std::string guide, int engine = Essence, int range = 0,
                        int clim = 0, int nav = 0, int ticks = None) {
    TValuationInput input;
    input.Today = today;
    input.FirstRegistration = registered;
    input.MileageText = std::move(mileage);
    input.GuideValueText = std::move(guide);
    input.EngineIndex = engine;
    input.RangeIndex = range;
    input.ClimIndex = clim;
    input.NavIndex = nav;
    // The masked bit becomes a bool, so any non-zero result counts as ticked: 17 & Esp is 16,
    // hence true.
    input.CruiseControl = ticks & Cruise;
    input.Leather = ticks & Leather;
    input.Xenon = ticks & Xenon;
    input.Sunroof = ticks & Sunroof;
    input.Esp = ticks & Esp;
    return input;
}

// The three hint helpers repeat the exact wording the engine must produce. They take long long, as
// do the prices, because some rows expect amounts far beyond 32 bits.
std::string ageHint(long long years, long long months) {
    return "Age du véhicule " + std::to_string(years) + " ans ou " + std::to_string(months) +
           " mois";
}
std::string optionsHint(long long euros) {
    return "Valeur Ajoutées par les options : " + std::to_string(euros) + " euros";
}
std::string mileageHint(long long km) {
    return "Le kilométrage normal est de " + std::to_string(km) + " km";
}

// Hints from Y, M, O, N and the two rounded prices: the result of a calculation that went through.
TValuationResult priced(long long years, long long months, long long options, long long normal,
                        long long guidePrice, long long tradeInPrice) {
    // ConversionError stays absent, so comparing with this result also proves that no text was
    // refused.
    TValuationResult result;
    result.AgeHint = ageHint(years, months);
    result.OptionsHint = optionsHint(options);
    result.NormalMileageHint = mileageHint(normal);
    result.GuidePriceText = std::to_string(guidePrice);
    result.TradeInPriceText = std::to_string(tradeInPrice);
    return result;
}

// Same-month dates: Y = 0, M = 0, N = 0, so D is the typed mileage.
const auto sameMonth = date(15, 3, 2010);

// Checks presence before content, so the two dereferences below are reached only when both sides
// hold a text. A failure returns from this function alone, and compareResults goes on to the
// remaining fields.
void compareField(const char* name, const std::optional<std::string>& actual,
                  const std::optional<std::string>& expected) {
    QVERIFY2(actual.has_value() == expected.has_value(),
             qPrintable(QStringLiteral("%1 is %2")
                            .arg(QLatin1String(name),
                                 actual ? QStringLiteral("present") : QStringLiteral("absent"))));
    if (actual)
        QCOMPARE(QByteArray::fromStdString(*actual), QByteArray::fromStdString(*expected));
}

// Covers the absent fields as well: a hint or price that appears where none is expected fails just
// as a wrong one does.
void compareResults(const TValuationResult& actual, const TValuationResult& expected) {
    compareField("AgeHint", actual.AgeHint, expected.AgeHint);
    compareField("OptionsHint", actual.OptionsHint, expected.OptionsHint);
    compareField("NormalMileageHint", actual.NormalMileageHint, expected.NormalMileageHint);
    compareField("GuidePriceText", actual.GuidePriceText, expected.GuidePriceText);
    compareField("TradeInPriceText", actual.TradeInPriceText, expected.TradeInPriceText);
    compareField("ConversionError", actual.ConversionError, expected.ConversionError);
}

// The nine option tables as the price guide prints them: rows are the vehicle range, columns the
// age column; with how the entries select each table.
struct OptionTable {
    // The name only labels the rows made from the table. The next three fields are the entries
    // that select this table and no other.
    const char* name;
    int clim;
    int nav;
    int ticks;
    // Indexed by range, then age column. In LeatherValue, euros[2][1] is 800: range 2 at 2 years.
    int euros[5][5];
};

// clang-format off
const OptionTable optionTables[] = {
    {"GpsValue", 0, 1, None, {
        { 900,  800,  600,  500,  300},
        { 900,  800,  600,  500,  300},
        { 900,  800,  600,  500,  300},
        { 900,  800,  600,  500,  300},
        {1100,  900,  700,  500,  400},
    }},
    {"GpsMapValue", 0, 2, None, {
        {1400, 1200, 1000,  700,  500},
        {1400, 1200, 1000,  700,  500},
        {1400, 1200, 1000,  700,  500},
        {1400, 1200, 1000,  700,  500},
        {1500, 1300, 1000,  800,  500},
    }},
    {"ManualClimValue", 1, 0, None, {
        { 600,  500,  400,  300,  200},
        { 600,  500,  400,  300,  200},
        { 600,  500,  400,  300,  200},
        {   0,    0,    0,    0,    0},
        {   0,    0,    0,    0,    0},
    }},
    {"DaviClimValue", 2, 0, None, {
        { 900,  800,  600,  500,  300},
        { 900,  800,  600,  500,  300},
        { 800,  700,  600,  400,  300},
        {   0,    0,    0,    0,    0},
        {   0,    0,    0,    0,    0},
    }},
    {"CruiseControlValue", 0, 0, Cruise, {
        { 200,  200,  100,    0,    0},
        { 200,  200,  100,    0,    0},
        { 200,  200,  100,  100,  100},
        {   0,    0,    0,    0,    0},
        {   0,    0,    0,    0,    0},
    }},
    {"LeatherValue", 0, 0, Leather, {
        { 700,  600,  500,  400,  200},
        {   0,    0,    0,    0,    0},
        { 900,  800,  600,  500,  300},
        {1100,  900,  700,  500,  400},
        {1100, 1000,  800,  600,  400},
    }},
    {"XenonValue", 0, 0, Xenon, {
        { 400,  300,  200,  200,    0},
        {   0,    0,    0,    0,    0},
        { 400,  400,  300,  200,  100},
        { 500,  400,  300,  200,  200},
        { 600,  500,  400,  300,  200},
    }},
    {"SunroofValue", 0, 0, Sunroof, {
        { 400,  400,  300,  200,  100},
        {   0,    0,    0,    0,    0},
        { 400,  400,  300,  200,  100},
        { 600,  500,  400,  300,  200},
        { 700,  600,  400,  300,  200},
    }},
    {"EspValue", 0, 0, Esp, {
        { 300,  300,  200,  200,    0},
        { 300,  200,  200,  100,    0},
        { 300,  200,  200,  100,    0},
        {   0,    0,    0,    0,    0},
        {   0,    0,    0,    0,    0},
    }},
};
// clang-format on

} // namespace

// The functions go from the parts to the whole and back: text conversion alone, then complete
// calculations and stopped ones, then single factors read from the hints. Apart from
// parseIntegerText, the tests all go through ComputeValuation, and those that check one factor
// keep the other entries neutral.
class TestValuation : public QObject {
    Q_OBJECT

private slots:
    void parseIntegerText_data();
    void parseIntegerText();
    void calculation_data();
    void calculation();
    void failedConversion_data();
    void failedConversion();
    void optionsValue_data();
    void optionsValue();
    void optionTableEntry_data();
    void optionTableEntry();
    void kilometresPerMonth_data();
    void kilometresPerMonth();
    void indexOutOfRange_data();
    void indexOutOfRange();
};

// The first group must convert and the second must not. In the second group the value column is a
// filler that the test doesn't compare.
void TestValuation::parseIntegerText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << QByteArray("9800") << true << 9800;
    QTest::newRow("two leading blanks") << QByteArray("  9800") << true << 9800;
    QTest::newRow("plus sign") << QByteArray("+9800") << true << 9800;
    QTest::newRow("blanks then minus") << QByteArray("   -9800") << true << -9800;
    QTest::newRow("leading zero") << QByteArray("09800") << true << 9800;
    QTest::newRow("many leading zeros") << QByteArray("000000000000000123") << true << 123;
    QTest::newRow("zero") << QByteArray("0") << true << 0;
    QTest::newRow("minus zero") << QByteArray("-0") << true << 0;
    // Hexadecimal may start with 0x, x or $, in either case of the letter. 0x2648 is 8192 + 1536 +
    // 64 + 8 = 9800, the same number as the plain rows.
    QTest::newRow("0x prefix") << QByteArray("0x2648") << true << 9800;
    QTest::newRow("0X prefix upper digits") << QByteArray("0X264F") << true << 0x264F;
    QTest::newRow("dollar prefix") << QByteArray("$2648") << true << 9800;
    QTest::newRow("x prefix") << QByteArray("x2648") << true << 9800;
    QTest::newRow("X prefix") << QByteArray("Xabc") << true << 0xabc;
    QTest::newRow("signed hex") << QByteArray(" -$10") << true << -16;
    QTest::newRow("hex leading zeros") << QByteArray("$000000000000FF") << true << 255;
    // Hexadecimal digits give a 32-bit pattern, read as a signed number, so values above 7FFFFFFF
    // are accepted and come out negative. Decimal text has no such allowance, as the row for
    // 2147483648 shows.
    QTest::newRow("hex FFFFFFFF is -1") << QByteArray("$FFFFFFFF") << true << -1;
    QTest::newRow("hex 80000000 is min") << QByteArray("0x80000000") << true << INT32_MIN;
    // The sign is applied after the pattern is read. Negating the smallest int wraps back to
    // itself, while -xFFFFFFFF is minus -1, thus 1.
    QTest::newRow("minus hex 80000000 wraps") << QByteArray("-$80000000") << true << INT32_MIN;
    QTest::newRow("minus hex FFFFFFFF is 1") << QByteArray("-xFFFFFFFF") << true << 1;
    QTest::newRow("largest") << QByteArray("2147483647") << true << INT32_MAX;
    QTest::newRow("smallest") << QByteArray("-2147483648") << true << INT32_MIN;
    // The limit is on the value, not on the number of digits, so leading zeros don't count.
    QTest::newRow("smallest, zero padded") << QByteArray("-0002147483648") << true << INT32_MIN;

    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("blanks only") << QByteArray("   ") << false << 0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0;
    QTest::newRow("blanks and sign") << QByteArray("  +") << false << 0;
    QTest::newRow("dollar alone") << QByteArray("$") << false << 0;
    QTest::newRow("0x alone") << QByteArray("0x") << false << 0;
    QTest::newRow("sign and prefix alone") << QByteArray("-0X") << false << 0;
    // One sign at most, and it must come before the prefix and touch what follows. Blanks are
    // accepted only at the very start.
    QTest::newRow("two signs") << QByteArray("+-5") << false << 0;
    QTest::newRow("sign after prefix") << QByteArray("$-5") << false << 0;
    QTest::newRow("blank after sign") << QByteArray("- 5") << false << 0;
    QTest::newRow("trailing blank") << QByteArray("9800 ") << false << 0;
    QTest::newRow("blank inside") << QByteArray("9 800") << false << 0;
    QTest::newRow("leading tab") << QByteArray("\t9800") << false << 0;
    QTest::newRow("decimal point") << QByteArray("9800.5") << false << 0;
    QTest::newRow("point as grouping") << QByteArray("9.800") << false << 0;
    QTest::newRow("comma") << QByteArray("9800,5") << false << 0;
    QTest::newRow("exponent") << QByteArray("1e3") << false << 0;
    QTest::newRow("hex digit in decimal") << QByteArray("12a") << false << 0;
    QTest::newRow("non-hex digit") << QByteArray("$12g") << false << 0;
    QTest::newRow("double prefix") << QByteArray("0x$12") << false << 0;
    // The length 5 is given because the text holds a NUL. The literal is split so that the zeros
    // after \0 aren't read as part of the same octal escape.
    QTest::newRow("NUL inside") << QByteArray("98\0"
                                              "00",
                                              5)
                                << false << 0;
    // Only ASCII digits count; these are digits in Unicode, written as UTF-8 bytes.
    QTest::newRow("Arabic-Indic digits") << QByteArray("\xd9\xa1\xd9\xa2") << false << 0;
    QTest::newRow("fullwidth digit") << QByteArray("\xef\xbc\x91") << false << 0;
    // Split so that the 5 isn't taken into the hexadecimal escape before it. Only the plain blank
    // is skipped at the start, not this one.
    QTest::newRow("non-breaking space first") << QByteArray("\xc2\xa0"
                                                            "5")
                                              << false << 0;
    QTest::newRow("one past largest") << QByteArray("2147483648") << false << 0;
    QTest::newRow("one past smallest") << QByteArray("-2147483649") << false << 0;
    // This is 2 to the power 64, plus 1. A 64-bit sum that wrapped would give 1 and pass a range
    // check made only at the end.
    QTest::newRow("twenty digits") << QByteArray("18446744073709551617") << false << 0;
    QTest::newRow("hex beyond 32 bits") << QByteArray("$100000000") << false << 0;
    // 2 to the power 64, which would wrap to 0 in 64 bits; the row above it already exceeds 32
    // bits without wrapping there.
    QTest::newRow("hex wraps 64 bits") << QByteArray("$10000000000000000") << false << 0;
}

void TestValuation::parseIntegerText() {
    QFETCH(QByteArray, text);
    QFETCH(bool, converts);
    QFETCH(int, value);

    // Passes the size along, so that a NUL inside the text reaches the parser instead of ending
    // it.
    const auto result = ParseIntegerText(std::string_view(text.constData(), text.size()));
    QCOMPARE(result.has_value(), converts);
    if (result)
        QCOMPARE(*result, value);
}

// Calculations that go through: every hint and both prices.
void TestValuation::calculation_data() {
    QTest::addColumn<TValuationInput>("input");
    QTest::addColumn<TValuationResult>("expected");

    {
        // The texts are written out in full here, not built by the helpers, so a wrong word in a
        // helper can't go unnoticed.
        TValuationResult example1;
        example1.AgeHint = "Age du véhicule 3 ans ou 39 mois";
        example1.OptionsHint = "Valeur Ajoutées par les options : 700 euros";
        example1.NormalMileageHint = "Le kilométrage normal est de 81900 km";
        example1.GuidePriceText = "9818";
        example1.TradeInPriceText = "8345";
        // The price with options is 9800 + 700 = 10500. Normal mileage is 39 x 2100 = 81900, so
        // the car is 13100 km above it: 13 full thousands at 0.5 % each take off 6.5 %, giving
        // 9817.5. The trade-in price is 85 % of that unrounded amount, 8344.875.
        QTest::newRow("example 1: 9817.5 rounds up to even")
            << entries(date(15, 6, 2010), date(10, 3, 2007), "95000", "9800", Diesel, 1, 1, 0,
                       Cruise | Esp)
            << example1;
    }
    // The mileage is 2550 km below normal, which counts as 2 thousands, cut towards zero. Each
    // adds 0.25 %, so 45000 becomes 45225. Rounding down to -3 would give 45337.5 instead.
    QTest::newRow("example 2: below normal")
        << entries(date(1, 2, 2011), date(20, 11, 2010), "1200", "41100", Essence, 4, 2, 2,
                   Leather | Xenon | Sunroof)
        << priced(1, 3, 3900, 3750, 45225, 38441);
    // Years are the difference of the calendar years, 2012 - 2005 = 7, though the car is only just
    // past 6. Months are 84 + 1 - 12 = 73, and 73 x 1700 is exactly the mileage entered, so no
    // correction applies.
    QTest::newRow("example 3: 7 years, no options, trade-in 10208.5")
        << entries(date(1, 1, 2012), date(31, 12, 2005), "124100", "12010", Gpl, 2, 1, 1, AllTicks)
        << priced(7, 73, 0, 124100, 12010, 10208);
    // 1500 km above normal counts as one thousand: 10300 less 0.5 % is 10248.5. A half goes to the
    // even neighbour, here down, where example 1 went up.
    QTest::newRow("example 4: 10248.5 rounds down to even")
        << entries(date(10, 9, 2009), date(5, 9, 2008), "26700", "10300", Diesel, 0)
        << priced(1, 12, 0, 25200, 10248, 8711);

    QTest::newRow("half: B 511, S 100 above normal gives 256")
        << entries(sameMonth, sameMonth, "100000", "511") << priced(0, 0, 0, 0, 256, 217);
    QTest::newRow("half: 467.5 gives 468")
        << entries(sameMonth, sameMonth, "13000", "500") << priced(0, 0, 0, 0, 468, 397);
    // 10000 km below normal adds 2.5 % to a negative guide value: -20.5, whose even neighbour is
    // -20. Rounding halves away from zero would give -21.
    QTest::newRow("half: -20.5 gives -20")
        << entries(sameMonth, sameMonth, "-10000", "-20") << priced(0, 0, 0, 0, -20, -17);

    // With the next row, this shows that less than a full thousand on either side changes nothing.
    QTest::newRow("difference under 1000 km leaves B")
        << entries(sameMonth, sameMonth, "999", "10000") << priced(0, 0, 0, 0, 10000, 8500);
    QTest::newRow("difference of -999 km leaves B")
        << entries(sameMonth, sameMonth, "-999", "10000") << priced(0, 0, 0, 0, 10000, 8500);
    // An empty mileage isn't a mileage of 0 km against 81900: the correction is dropped
    // altogether, leaving 10500. The next row shows that a typed 0 means the same.
    QTest::newRow("empty mileage: no mileage correction")
        << entries(date(15, 6, 2010), date(10, 3, 2007), "", "9800", Diesel, 1, 1, 0, Cruise | Esp)
        << priced(3, 39, 700, 81900, 10500, 8925);
    QTest::newRow("mileage 0 same as empty")
        << entries(date(15, 6, 2010), date(10, 3, 2007), "0", "9800", Diesel, 1, 1, 0, Cruise | Esp)
        << priced(3, 39, 700, 81900, 10500, 8925);
    // Only 0 and empty skip the correction. Here the difference is -5000 - 50400 = -55400, so 55 x
    // 0.25 % adds 13.75 %.
    QTest::newRow("negative mileage counts as far below normal")
        << entries(date(15, 3, 2010), date(1, 3, 2008), "-5000", "10000", Diesel)
        << priced(2, 24, 0, 50400, 11375, 9669);
    // There is no floor at zero: 250 x 0.5 % takes off 125 %. The dates also show that the day is
    // ignored, as registration five days after today still gives 0 months.
    QTest::newRow("250000 km above normal gives negative prices")
        << entries(date(15, 3, 2010), date(20, 3, 2010), "250000", "10000")
        << priced(0, 0, 0, 0, -2500, -2125);
    // Normal mileage follows the negative months, -8 x 2100 = -16800, so the difference is 36800
    // km. The year difference is still 0, hence the 600 euros of options.
    QTest::newRow("registration later this year: negative months")
        << entries(date(15, 3, 2010), date(20, 11, 2010), "20000", "10000", Diesel, 0, 1)
        << priced(0, -8, 600, -16800, 8692, 7388);
    QTest::newRow("registration in a later year: no options value")
        << entries(date(15, 3, 2010), date(10, 5, 2012), "10000", "10000", Essence, 2, 2, 2,
                   AllTicks)
        << priced(-2, -26, 0, -32500, 7900, 6715);
    // $186A0 is 100000 and 0x1FF is 511, the entries of the first "half" row, so the prices must
    // match too.
    QTest::newRow("hex and padded entries")
        << entries(sameMonth, sameMonth, "  $186A0", "+0x1FF") << priced(0, 0, 0, 0, 256, 217);

    // The sum 2147488047 is beyond a 32-bit int, so options must be added in a wider type.
    QTest::newRow("largest guide value plus 4400 of options does not wrap")
        << entries(sameMonth, sameMonth, "", "2147483647", Essence, 2, 2, 2, AllTicks)
        << priced(0, 0, 4400, 0, 2147488047, 1825364840);
    QTest::newRow("smallest mileage with N 0")
        << entries(sameMonth, sameMonth, "-2147483648", "10000")
        << priced(0, 0, 0, 0, 53697075, 45642514);
    // The mileage less the normal -2265900 km gives 2149749547, just above the largest 32-bit int.
    // A difference taken in 32 bits would turn negative and reverse the correction; the next row
    // does the same below normal.
    QTest::newRow("difference beyond 32 bits above normal")
        << entries(date(1, 1, 2010), date(1, 12, 2099), "2147483647", "2147483647", Diesel)
        << priced(-89, -1079, 0, -2265900, -23080606629626LL, -19618515635182LL);
    QTest::newRow("difference beyond 32 bits below normal")
        << entries(date(1, 12, 2099), date(1, 1, 2010), "-2147483648", "-2147483648", Diesel)
        << priced(89, 1079, 0, 2265900, -11543524545659LL, -9811995863810LL);
}

void TestValuation::calculation() {
    QFETCH(TValuationInput, input);
    QFETCH(TValuationResult, expected);
    compareResults(ComputeValuation(input), expected);
}

// A text that does not convert stops the calculation: the fields made so far plus that text.
void TestValuation::failedConversion_data() {
    QTest::addColumn<TValuationInput>("input");
    QTest::addColumn<TValuationResult>("expected");

    const auto today = date(15, 6, 2010);
    const auto registered = date(10, 3, 2007);
    // The age and options hints are made before the mileage is converted, so they are present even
    // here. Normal mileage isn't, and neither price is.
    const auto atMileage = [](std::string text) {
        TValuationResult result;
        result.AgeHint = ageHint(3, 39);
        result.OptionsHint = optionsHint(0);
        result.ConversionError = std::move(text);
        return result;
    };
    // By the time the guide value is converted the normal mileage hint has been made: 39 months at
    // the default engine's 1250 km, thus 48750. The prices are still absent.
    const auto atGuideValue = [&](std::string text) {
        TValuationResult result = atMileage(std::move(text));
        result.NormalMileageHint = mileageHint(39 * 1250);
        return result;
    };

    QTest::newRow("mileage with a blank inside")
        << entries(today, registered, "12 000", "9800") << atMileage("12 000");
    // Blanks are a conversion error, unlike an empty mileage, which stands for no correction.
    QTest::newRow("mileage of blanks only")
        << entries(today, registered, "  ", "9800") << atMileage("  ");
    // Both texts are unusable. Only the mileage may be reported, which fixes the order of the two
    // conversions.
    QTest::newRow("mileage fails before the guide value")
        << entries(today, registered, "abc", "") << atMileage("abc");
    // The guide value has no such exception: empty is an error, and the error text is then present
    // but empty.
    QTest::newRow("empty guide value")
        << entries(today, registered, "95000", "") << atGuideValue("");
    QTest::newRow("guide value with a trailing blank")
        << entries(today, registered, "95000", "9800 ") << atGuideValue("9800 ");
    QTest::newRow("guide value beyond 32 bits")
        << entries(today, registered, "", "2147483648") << atGuideValue("2147483648");

    // The length is needed to keep the NUL and the z after it. The refused text must come back
    // byte for byte.
    const std::string invalidUtf8("\xff\xfe\xc3(\x80\0z", 7);
    QTest::newRow("invalid UTF-8 and NUL in the mileage")
        << entries(today, registered, invalidUtf8, "9800") << atMileage(invalidUtf8);
    QTest::newRow("invalid UTF-8 guide value")
        << entries(today, registered, "", invalidUtf8) << atGuideValue(invalidUtf8);
    // The error must carry the whole text, without a limit on its length.
    const std::string longText(200000, '7');
    QTest::newRow("very long guide value")
        << entries(today, registered, "1", longText) << atGuideValue(longText);
    const std::string accented = "neuf à 9 800 €";
    QTest::newRow("words in the guide value")
        << entries(today, registered, "1", accented) << atGuideValue(accented);
}

void TestValuation::failedConversion() {
    QFETCH(TValuationInput, input);
    QFETCH(TValuationResult, expected);
    compareResults(ComputeValuation(input), expected);
}

// The options value is read from the options hint.
void TestValuation::optionsValue_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("clim");
    QTest::addColumn<int>("nav");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("euros");

    // The sum for range 2 is 800 clim, 1400 map, 200 cruise, 900 leather, 400 xenon, 400 sunroof
    // and 300 ESP. Years 0 and 1 share the first age column, so the next row expects the same.
    QTest::newRow("largest: range 2, new, everything") << 2 << 0 << 2 << 2 << int(AllTicks) << 4400;
    QTest::newRow("largest also at 1 year") << 2 << 1 << 2 << 2 << int(AllTicks) << 4400;
    QTest::newRow("range 1 leather, xenon, sunroof add 0")
        << 1 << 0 << 0 << 0 << int(Leather | Xenon | Sunroof) << 0;
    QTest::newRow("range 3: clim, cruise and ESP add 0")
        << 3 << 0 << 2 << 0 << int(Cruise | Esp) << 0;
    QTest::newRow("range 4: manual clim, cruise and ESP add 0")
        << 4 << 2 << 1 << 0 << int(Cruise | Esp) << 0;
    QTest::newRow("range 3: only nav, leather, xenon, sunroof count")
        << 3 << 0 << 1 << 1 << int(AllTicks) << 900 + 1100 + 500 + 600;
    // Range 4 has its own navigation prices. Together with the range 3 row below, 800 at the same
    // age, this catches a mixed-up table row.
    QTest::newRow("range 4 GPS at 2 years") << 4 << 2 << 0 << 1 << int(None) << 900;
    QTest::newRow("range 4 GPS map at 2 years") << 4 << 2 << 0 << 2 << int(None) << 1300;
    QTest::newRow("range 3 GPS at 2 years") << 3 << 2 << 0 << 1 << int(None) << 800;
    QTest::newRow("range 0 GPS map at 2 years") << 0 << 2 << 0 << 2 << int(None) << 1200;
    QTest::newRow("5 years uses the last column") << 2 << 5 << 0 << 0 << int(Cruise) << 100;
    QTest::newRow("range 0 cruise at 5 years adds 0") << 0 << 5 << 0 << 0 << int(Cruise) << 0;
    // Beyond the last age column, or before the first, options are worth nothing, but the hint is
    // still made and says 0.
    QTest::newRow("6 years adds nothing") << 2 << 6 << 2 << 2 << int(AllTicks) << 0;
    QTest::newRow("later year adds nothing") << 2 << -1 << 2 << 2 << int(AllTicks) << 0;
    QTest::newRow("range 2 automatic clim at 3 years") << 2 << 3 << 2 << 0 << int(None) << 600;
    QTest::newRow("range 0 every column 4 item")
        << 0 << 5 << 1 << 2 << int(AllTicks) << 200 + 500 + 200 + 100;
    // An unknown clim or nav index simply adds nothing. That differs from range and engine, where
    // indexOutOfRange expects no result at all.
    QTest::newRow("clim index 3 selects nothing") << 0 << 0 << 3 << 0 << int(None) << 0;
    QTest::newRow("negative indexes select nothing") << 0 << 0 << -1 << -2 << int(None) << 0;
}

void TestValuation::optionsValue() {
    QFETCH(int, range);
    QFETCH(int, years);
    QFETCH(int, clim);
    QFETCH(int, nav);
    QFETCH(int, ticks);
    QFETCH(int, euros);

    // The same day and month in both dates leaves the year difference as the only age. An empty
    // mileage and a valid guide value let the calculation run to its end.
    const auto input = entries(date(1, 6, 2010 + years), date(1, 6, 2010), "", "1000", Essence,
                               range, clim, nav, ticks);
    const auto result = ComputeValuation(input);
    QVERIFY(result.OptionsHint);
    QCOMPARE(QByteArray::fromStdString(*result.OptionsHint),
             QByteArray::fromStdString(optionsHint(euros)));
}

void TestValuation::optionTableEntry_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("clim");
    QTest::addColumn<int>("nav");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("euros");

    // Makes 9 x 5 x 5 = 225 rows, one for each table entry. The columns must keep the names and
    // types used in optionsValue_data, because the same test body fetches them.
    for (const OptionTable& table : optionTables) {
        for (int range = 0; range < 5; ++range) {
            for (int column = 0; column < 5; ++column) {
                // Column c is reached at c + 1 years.
                QTest::addRow("%s, range %d, age column %d", table.name, range, column)
                    << range << column + 1 << table.clim << table.nav << table.ticks
                    << table.euros[range][column];
            }
        }
    }
}

// One table chosen alone: the options value is that table's entry.
void TestValuation::optionTableEntry() {
    // QFETCH looks up the row now running, so the body works on this function's rows without any
    // change.
    optionsValue();
}

void TestValuation::kilometresPerMonth_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("kilometres");

    QTest::newRow("Essence") << int(Essence) << 1250;
    QTest::newRow("GPL d'origine") << int(Gpl) << 1700;
    QTest::newRow("Diesel") << int(Diesel) << 2100;
}

// One month on the road: the normal mileage is one month's distance.
void TestValuation::kilometresPerMonth() {
    QFETCH(int, engine);
    QFETCH(int, kilometres);

    // From June to July is one month, so the hint shows the engine's monthly distance itself.
    const auto input = entries(date(1, 7, 2010), date(1, 6, 2010), "0", "1000", engine);
    const auto result = ComputeValuation(input);
    QVERIFY(result.NormalMileageHint);
    QCOMPARE(QByteArray::fromStdString(*result.NormalMileageHint),
             QByteArray::fromStdString(mileageHint(kilometres)));
}

void TestValuation::indexOutOfRange_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("range");

    // 5 and 3 are the first indexes past the end, -1 the last before the start. The extreme values
    // would expose a check that does arithmetic on the index first.
    QTest::newRow("range 5") << 0 << 5;
    QTest::newRow("range -1") << 0 << -1;
    QTest::newRow("range huge") << 0 << INT32_MAX;
    QTest::newRow("engine 3") << 3 << 0;
    QTest::newRow("engine -1") << -1 << 0;
    QTest::newRow("engine smallest") << INT32_MIN << 4;
}

// A caller's error: nothing is computed, not even the age hint, and nothing is read out of bounds.
void TestValuation::indexOutOfRange() {
    QFETCH(int, engine);
    QFETCH(int, range);

    // "bad" can't be converted, so reading the texts would set ConversionError. Expecting a wholly
    // empty result proves that the indexes are checked before anything else.
    const auto input = entries(date(15, 6, 2010), date(10, 3, 2007), "95000", "bad", engine, range,
                               2, 2, AllTicks);
    compareResults(ComputeValuation(input), TValuationResult{});
}

// The engine needs no windows, so the tests run with a core application and no display.
QTEST_GUILESS_MAIN(TestValuation)
#include "tst_valuation.moc"
