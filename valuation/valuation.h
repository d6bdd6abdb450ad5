// Public interface of the valuation engine: user entries in, prices and hint texts out.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TValuationInput {
    std::chrono::year_month_day Today;             // only month and year are used
    std::chrono::year_month_day FirstRegistration; // only month and year are used
    std::string MileageText;                       // as typed, UTF-8
    std::string GuideValueText;                    // as typed, UTF-8
    std::int32_t EngineIndex = 0, RangeIndex = 0, ClimIndex = 0, NavIndex = 0;
    bool CruiseControl = false, Leather = false, Xenon = false, Sunroof = false, Esp = false;
};

struct TValuationResult {
    std::optional<std::string> AgeHint, OptionsHint, NormalMileageHint, GuidePriceText,
        TradeInPriceText, ConversionError;
};

// Never throws, whatever the texts hold. RangeIndex must be 0..4 and EngineIndex 0..2: when either
// is outside, nothing is computed and the result has no field at all (no hint, no price, no error).
// Only the month and the year of the two dates are used, as plain numbers; all arithmetic is exact.
TValuationResult ComputeValuation(const TValuationInput& input);

// Whole-number conversion of a typed text: leading blanks, one sign, decimal or hexadecimal ("$",
// "x", "0x" prefixes, read as a 32-bit pattern); empty when the text is not a 32-bit integer.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);
