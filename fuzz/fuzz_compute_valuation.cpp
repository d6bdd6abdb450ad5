// Fuzzer: the whole calculation on arbitrary entries, checked against which fields a failure leaves
// and against prices recomputed from the hints with wide exact arithmetic.
#include "reference.h"
#include "valuation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using reference::Big;
using reference::Decimal;
using reference::Fail;

// Input layout: flags, two dates, engine, range, clim, nav, mileage length, mileage, guide value.
// Missing bytes read as 0.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
    // Lowest byte first: 01 02 00 00 reads as 513. The bits gather in an unsigned value so that a
    // set top bit is not a signed overflow.
    std::int32_t Int32() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= std::uint32_t{Byte()} << (8 * i);
        return static_cast<std::int32_t>(bits);
    }
    std::string Text(std::size_t length) {
        // Cut to what is left, so a length byte larger than the remaining input gives a shorter
        // text instead of a read past the end.
        length = std::min(length, size_ - pos_);
        std::string text(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return text;
    }
    std::string Rest() { return Text(size_ - pos_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    // Never exceeds size_, which keeps size_ - pos_ from wrapping in Text and Rest.
    std::size_t pos_ = 0;
};

struct RawDate {
    int year;
    unsigned month, day;
};

// Realistic dates most of the time; wild ones (any year, month 0..255) when the flag says so.
RawDate ReadDate(Reader& reader, bool wild) {
    const std::uint16_t year = reader.Word();
    const std::uint8_t month = reader.Byte(), day = reader.Byte();
    // The signed cast lets years go negative: the word 0xFFFF is year -1.
    if (wild)
        return {static_cast<std::int16_t>(year), month, day};
    // Years 1900 to 2149. Days stop at 28 so that the date exists in every month.
    return {1900 + year % 250, 1u + month % 12u, 1u + day % 28u};
}

std::chrono::year_month_day ToDate(const RawDate& d) {
    return std::chrono::year_month_day{std::chrono::year{d.year}, std::chrono::month{d.month},
                                       std::chrono::day{d.day}};
}

std::string Show(const std::optional<std::string>& field) {
    return field ? "'" + *field + "'" : "(absent)";
}

// An absent field and an empty one differ here, since the optionals themselves are compared. Fail
// aborts, so a return means the field matched.
void ExpectField(const char* name, const std::optional<std::string>& actual,
                 const std::optional<std::string>& expected) {
    if (actual != expected)
        Fail(name, Show(actual) + ", expected " + Show(expected));
}

void ExpectAbsent(const char* name, const std::optional<std::string>& actual) {
    ExpectField(name, actual, std::nullopt);
}

// The number between a fixed beginning and end of a hint.
Big NumberInside(const char* name, const std::optional<std::string>& hint, std::string_view before,
                 std::string_view after) {
    // The extra 1 asks for at least one character between the two parts and keeps them from
    // overlapping in a short hint.
    if (!hint || !hint->starts_with(before) || !hint->ends_with(after) ||
        hint->size() < before.size() + after.size() + 1)
        Fail(name, Show(hint));
    const std::string_view number =
        std::string_view(*hint).substr(before.size(), hint->size() - before.size() - after.size());
    const auto value = reference::ParseInteger(number);
    // ParseInteger also takes blanks, a plus sign, leading zeros and hex; writing the value back
    // admits the plain decimal form only. "007" parses to 7, but "7" is not "007".
    if (!value || Decimal(*value) != number)
        Fail(name, Show(hint));
    return *value;
}

// A field added to the result must be added here too, or the determinism and out-of-range checks
// will not see it.
bool operator==(const TValuationResult& a, const TValuationResult& b) {
    return a.AgeHint == b.AgeHint && a.OptionsHint == b.OptionsHint &&
           a.NormalMileageHint == b.NormalMileageHint && a.GuidePriceText == b.GuidePriceText &&
           a.TradeInPriceText == b.TradeInPriceText && a.ConversionError == b.ConversionError;
}

} // namespace

// Builds one input from the bytes, then follows the calculation step by step, returning at the
// first failure the rules foresee once the fields it leaves are checked. A mismatch ends in Fail,
// whose abort the fuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader reader(data, size);
    const std::uint8_t flags = reader.Byte();
    const bool rawIndexes = flags & 0x20, wildDates = flags & 0x40;
    const RawDate today = ReadDate(reader, wildDates);
    const RawDate registered = ReadDate(reader, wildDates);
    const auto engineByte = static_cast<std::int8_t>(reader.Byte());
    const auto rangeByte = static_cast<std::int8_t>(reader.Byte());

    TValuationInput input;
    input.Today = ToDate(today);
    input.FirstRegistration = ToDate(registered);
    // Made unsigned before the remainder, so the index falls in 0..2; raw indexes run from -128 to
    // 127 and reach the out-of-range case.
    input.EngineIndex = rawIndexes ? engineByte : static_cast<std::uint8_t>(engineByte) % 3;
    input.RangeIndex = rawIndexes ? rangeByte : static_cast<std::uint8_t>(rangeByte) % 5;
    input.ClimIndex = reader.Int32();
    input.NavIndex = reader.Int32();
    input.CruiseControl = flags & 0x01;
    input.Leather = flags & 0x02;
    input.Xenon = flags & 0x04;
    input.Sunroof = flags & 0x08;
    input.Esp = flags & 0x10;
    // The mileage has at most 255 bytes. The guide value takes all that remains, so it has to be
    // read last.
    input.MileageText = reader.Text(reader.Byte());
    input.GuideValueText = reader.Rest();

    const TValuationResult result = ComputeValuation(input);
    if (!(ComputeValuation(input) == result))
        Fail("determinism", "two calls differ");

    // A bad index must leave every field absent. Returning here also guards the kmPerMonth
    // subscript below.
    if (input.RangeIndex < 0 || input.RangeIndex > 4 || input.EngineIndex < 0 ||
        input.EngineIndex > 2) {
        if (!(result == TValuationResult{}))
            Fail("index out of range", "some field is present");
        return 0;
    }

    // Calendar differences that ignore the day: December 2023 to January 2024 is 1 year and 1
    // month. Starting from Big keeps the unsigned months from wrapping when the result is
    // negative.
    const Big years = Big{today.year} - registered.year;
    const Big months = 12 * years + today.month - registered.month;
    ExpectField("AgeHint", result.AgeHint,
                "Age du véhicule " + Decimal(years) + " ans ou " + Decimal(months) + " mois");

    // The options amount is not recomputed: it is read from the hint, held to the limits below,
    // and then used in the expected prices.
    const Big options = NumberInside("OptionsHint", result.OptionsHint,
                                     "Valeur Ajoutées par les options : ", " euros");
    // Index values other than 1 and 2 count as no equipment; 0x1f covers the five yes/no options.
    const bool anyEquipment = input.ClimIndex == 1 || input.ClimIndex == 2 || input.NavIndex == 1 ||
                              input.NavIndex == 2 || (flags & 0x1f) != 0;
    if (options < 0 || options > 4400 || options % 100 != 0 ||
        ((years < 0 || years > 5 || !anyEquipment) && options != 0))
        Fail("options value", Decimal(options) + " at " + Decimal(years) + " years");

    // An empty mileage is not an error and counts as 0, while an empty guide value fails to
    // convert.
    Big mileage = 0;
    if (!input.MileageText.empty()) {
        const auto parsed = reference::ParseInteger(input.MileageText);
        if (!parsed) {
            // The error field carries the text exactly as entered. The age and options hints,
            // checked above, stay present.
            ExpectField("ConversionError", result.ConversionError, input.MileageText);
            ExpectAbsent("NormalMileageHint", result.NormalMileageHint);
            ExpectAbsent("GuidePriceText", result.GuidePriceText);
            ExpectAbsent("TradeInPriceText", result.TradeInPriceText);
            return 0;
        }
        mileage = *parsed;
    }

    constexpr std::array<Big, 3> kmPerMonth{1250, 1700, 2100};
    // Negative when the registration lies after today; 24 months at index 0 give 30000 km.
    const Big normal = months * kmPerMonth[static_cast<std::size_t>(input.EngineIndex)];
    ExpectField("NormalMileageHint", result.NormalMileageHint,
                "Le kilométrage normal est de " + Decimal(normal) + " km");

    const auto guideValue = reference::ParseInteger(input.GuideValueText);
    if (!guideValue) {
        ExpectField("ConversionError", result.ConversionError, input.GuideValueText);
        ExpectAbsent("GuidePriceText", result.GuidePriceText);
        ExpectAbsent("TradeInPriceText", result.TradeInPriceText);
        return 0;
    }
    ExpectAbsent("ConversionError", result.ConversionError);

    // A mileage of 0, typed or left empty, means no adjustment rather than a car far below normal.
    const Big difference = mileage == 0 ? 0 : mileage - normal;
    // Only full thousands count: 1999 km either way gives 1.
    const Big thousands = (difference < 0 ? -difference : difference) / 1000;
    const Big base = *guideValue + options;
    // P as a fraction: B (1 - 0.005 S) above normal, B (1 + 0.0025 S) below; T = 17 P / 20.
    Big numerator = base, denominator = 1;
    // With a base of 10000, 12500 km above normal gives 10000 * 188 / 200 = 9400, and the same
    // distance below gives 10000 * 412 / 400 = 10300.
    if (difference > 0) {
        numerator = base * (200 - thousands);
        denominator = 200;
    } else if (difference < 0) {
        numerator = base * (400 + thousands);
        denominator = 400;
    }
    ExpectField("GuidePriceText", result.GuidePriceText,
                Decimal(reference::RoundHalfEven(numerator, denominator)));
    // Taken from the unrounded fraction, so the guide price's rounding does not carry over. Halves
    // go to the even neighbour: a base of 10 without adjustment gives 8.5 and so 8, a base of 30
    // gives 25.5 and so 26.
    ExpectField("TradeInPriceText", result.TradeInPriceText,
                Decimal(reference::RoundHalfEven(17 * numerator, 20 * denominator)));
    return 0;
}
