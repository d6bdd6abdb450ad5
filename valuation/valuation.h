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

// Never throws. RangeIndex must be 0..4 and EngineIndex 0..2 (OUT-OF-RANGE BEHAVIOUR: see engine).
TValuationResult ComputeValuation(const TValuationInput& input);

// Whole-number conversion of a typed text; empty when the text is not a 32-bit integer.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);
