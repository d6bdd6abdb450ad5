// The valuation calculation: age, options value, normal mileage and the two rounded prices.
#include "valuation.h"

#include "tables.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace {

// Magnitudes, all in 64 bits: |D| <= 2^31 + |N| < 4.3e9 so S < 4.3e6, |B| < 2^31 + 4400, hence
// |400 P| <= 400|B| + 2 S |B| < 1.9e16 and |8000 T| = 17 |400 P| < 3.3e17, far below 9.2e18.
using Wide = std::int64_t;

// The 24-character buffer holds the longest 64-bit value, a sign and 19 digits, so the conversion
// cannot run out of room and its error code is not looked at.
void AppendDecimal(std::string& text, Wide value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    text.append(buffer, end);
}

std::string Decimal(Wide value) {
    std::string text;
    AppendDecimal(text, value);
    return text;
}

// The 20 reserved characters cover the longest possible number, so appending the three parts needs
// no further allocation.
std::string Framed(std::string_view before, Wide value, std::string_view after) {
    std::string text;
    text.reserve(before.size() + 20 + after.size());
    text.append(before);
    AppendDecimal(text, value);
    text.append(after);
    return text;
}

// numerator / denominator (denominator > 0) to the nearest whole number, halves to even.
Wide RoundHalfEven(Wide numerator, Wide denominator) {
    // Division truncates towards zero, so a negative remainder is shifted to give the floor and a
    // remainder of 0 or more. For -5 / 2, the pair -2, -1 becomes -3, 1; that is a tie on an odd
    // quotient, so the result is -2.
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0) {
        --quotient;
        remainder += denominator;
    }
    const Wide twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

// `range` indexes the tables unchecked, so the caller must have validated it. An age without a
// column makes every option worth 0, and a ClimIndex or NavIndex other than 1 or 2 adds nothing.
Wide OptionsValue(const TValuationInput& input, std::size_t range, Wide years) {
    const auto column = AgeColumn(years);
    if (!column)
        return 0;
    const auto at = [&](const OptionValueTable& table) {
        return table[range][static_cast<std::size_t>(*column)];
    };
    std::int32_t sum = 0;
    if (input.ClimIndex == 1)
        sum += at(ManualClimValue);
    else if (input.ClimIndex == 2)
        sum += at(DaviClimValue);
    if (input.NavIndex == 1)
        sum += at(GpsValue);
    else if (input.NavIndex == 2)
        sum += at(GpsMapValue);
    if (input.CruiseControl)
        sum += at(CruiseControlValue);
    if (input.Leather)
        sum += at(LeatherValue);
    if (input.Xenon)
        sum += at(XenonValue);
    if (input.Sunroof)
        sum += at(SunroofValue);
    if (input.Esp)
        sum += at(EspValue);
    return sum;
}

constexpr bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Only spaces are skipped, and only at the front: a tab, a trailing blank or a separator between
// digits makes the whole text fail.
std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;

    bool hex = false;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
        hex = true;
        ++i;
    } else if (text[i] == '0' && i + 1 < text.size() &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A prefix with no digit after it, such as "$" or "0x", is not a number.
    if (i == text.size())
        return std::nullopt;

    // The accumulator is checked after every digit, so it never exceeds 16 * 2^32.
    std::uint64_t value = 0;
    if (hex) {
        for (; i < text.size(); ++i) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        // Negation is done unsigned, where it wraps instead of overflowing: "$FFFFFFFF" and "-$1"
        // both give -1.
        auto pattern = static_cast<std::uint32_t>(value);
        if (negative)
            pattern = 0u - pattern;
        return static_cast<std::int32_t>(pattern);
    }

    // The negative side reaches one further, so "-2147483648" is accepted while "2147483648" is
    // not.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    for (; i < text.size(); ++i) {
        if (!IsDecimalDigit(text[i]))
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (value > limit)
            return std::nullopt;
    }
    // The sign is applied in 64 bits because 2147483648 has no positive 32-bit form.
    const auto magnitude = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// Fields are filled in order, so a failed conversion returns with the hints set so far and no
// price: a bad mileage keeps age and options, a bad guide value also keeps the normal mileage.
TValuationResult ComputeValuation(const TValuationInput& input) {
    TValuationResult result;
    // All option tables share one type, so the row count of GpsValue bounds the range for each of
    // them.
    if (input.RangeIndex < 0 || input.RangeIndex >= static_cast<std::int32_t>(GpsValue.size()) ||
        input.EngineIndex < 0 || input.EngineIndex >= static_cast<std::int32_t>(KmPerMonth.size()))
        return result;
    const auto range = static_cast<std::size_t>(input.RangeIndex);
    const auto engine = static_cast<std::size_t>(input.EngineIndex);

    // Raw field values, so that a date that is not a valid calendar date still gives plain numbers.
    const Wide thisMonth = static_cast<unsigned>(input.Today.month());
    const Wide thisYear = static_cast<int>(input.Today.year());
    const Wide registrationMonth = static_cast<unsigned>(input.FirstRegistration.month());
    const Wide registrationYear = static_cast<int>(input.FirstRegistration.year());

    const Wide years = thisYear - registrationYear;
    // Years ignore the months: November 2022 to March 2024 gives 2 years but 24 + 3 - 11 = 16
    // months.
    const Wide months = 12 * years + thisMonth - registrationMonth;
    std::string ageHint = Framed("Age du véhicule ", years, " ans ou ");
    AppendDecimal(ageHint, months);
    result.AgeHint = std::move(ageHint.append(" mois"));

    const Wide options = OptionsValue(input, range, years);
    result.OptionsHint = Framed("Valeur Ajoutées par les options : ", options, " euros");

    Wide mileage = 0;
    // An empty mileage counts as 0, whereas an empty guide value fails to parse and is reported as
    // a conversion error.
    if (!input.MileageText.empty()) {
        const auto parsed = ParseIntegerText(input.MileageText);
        if (!parsed) {
            result.ConversionError = input.MileageText;
            return result;
        }
        mileage = *parsed;
    }

    const Wide normalMileage = months * KmPerMonth[engine];
    result.NormalMileageHint = Framed("Le kilométrage normal est de ", normalMileage, " km");

    // A mileage of 0, typed or left empty, turns the correction off.
    const Wide difference = mileage == 0 ? 0 : mileage - normalMileage;

    const auto guideValue = ParseIntegerText(input.GuideValueText);
    if (!guideValue) {
        result.ConversionError = input.GuideValueText;
        return result;
    }

    // Widened before the addition, which could overflow 32 bits for a large guide value.
    const Wide base = Wide{*guideValue} + options;
    // Only full thousands count, so 1999 km either way is 1.
    const Wide thousands = (difference < 0 ? -difference : difference) / 1000;
    // 400 P: above normal P = B - S * B / 200, below normal P = B + S * B / 400.
    Wide scaledPrice = 400 * base;
    // With a base of 10000, 10 thousand km above normal gives 4000000 - 200000 = 3800000, a price
    // of 9500; the same distance below gives 4100000, or 10250.
    if (difference > 0)
        scaledPrice -= 2 * thousands * base;
    else if (difference < 0)
        scaledPrice += thousands * base;

    // Both prices are rounded from the exact scaled value, so the trade-in price does not inherit
    // the rounding of the guide price: 3800000 gives 9500 and 8075.
    result.GuidePriceText = Decimal(RoundHalfEven(scaledPrice, 400));
    // 8000 T = 8000 * 0.85 P = 17 * (400 P).
    result.TradeInPriceText = Decimal(RoundHalfEven(17 * scaledPrice, 8000));
    return result;
}
