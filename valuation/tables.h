// Built-in valuation figures: option amounts by range and age column, normal kilometres per month.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

// Rows are RangeIndex 0..4, columns are AgeColumn 0..4; whole euros.
using OptionValueTable = std::array<std::array<std::int32_t, 5>, 5>;

// clang-format off
inline constexpr OptionValueTable GpsValue{{
    {{ 900,  800,  600,  500,  300}},
    {{ 900,  800,  600,  500,  300}},
    {{ 900,  800,  600,  500,  300}},
    {{ 900,  800,  600,  500,  300}},
    {{1100,  900,  700,  500,  400}},
}};

inline constexpr OptionValueTable GpsMapValue{{
    {{1400, 1200, 1000,  700,  500}},
    {{1400, 1200, 1000,  700,  500}},
    {{1400, 1200, 1000,  700,  500}},
    {{1400, 1200, 1000,  700,  500}},
    {{1500, 1300, 1000,  800,  500}},
}};

inline constexpr OptionValueTable ManualClimValue{{
    {{ 600,  500,  400,  300,  200}},
    {{ 600,  500,  400,  300,  200}},
    {{ 600,  500,  400,  300,  200}},
    {{   0,    0,    0,    0,    0}},
    {{   0,    0,    0,    0,    0}},
}};

inline constexpr OptionValueTable DaviClimValue{{
    {{ 900,  800,  600,  500,  300}},
    {{ 900,  800,  600,  500,  300}},
    {{ 800,  700,  600,  400,  300}},
    {{   0,    0,    0,    0,    0}},
    {{   0,    0,    0,    0,    0}},
}};

inline constexpr OptionValueTable CruiseControlValue{{
    {{ 200,  200,  100,    0,    0}},
    {{ 200,  200,  100,    0,    0}},
    {{ 200,  200,  100,  100,  100}},
    {{   0,    0,    0,    0,    0}},
    {{   0,    0,    0,    0,    0}},
}};

inline constexpr OptionValueTable LeatherValue{{
    {{ 700,  600,  500,  400,  200}},
    {{   0,    0,    0,    0,    0}},
    {{ 900,  800,  600,  500,  300}},
    {{1100,  900,  700,  500,  400}},
    {{1100, 1000,  800,  600,  400}},
}};

inline constexpr OptionValueTable XenonValue{{
    {{ 400,  300,  200,  200,    0}},
    {{   0,    0,    0,    0,    0}},
    {{ 400,  400,  300,  200,  100}},
    {{ 500,  400,  300,  200,  200}},
    {{ 600,  500,  400,  300,  200}},
}};

inline constexpr OptionValueTable SunroofValue{{
    {{ 400,  400,  300,  200,  100}},
    {{   0,    0,    0,    0,    0}},
    {{ 400,  400,  300,  200,  100}},
    {{ 600,  500,  400,  300,  200}},
    {{ 700,  600,  400,  300,  200}},
}};

inline constexpr OptionValueTable EspValue{{
    {{ 300,  300,  200,  200,    0}},
    {{ 300,  200,  200,  100,    0}},
    {{ 300,  200,  200,  100,    0}},
    {{   0,    0,    0,    0,    0}},
    {{   0,    0,    0,    0,    0}},
}};

// By EngineIndex: essence, GPL d'origine, diesel.
inline constexpr std::array<std::int32_t, 3> KmPerMonth{{1250, 1700, 2100}};
// clang-format on

// Column for an age in calendar years: this year and last year share column 0; none from 6
// years on, nor for a registration in a later year.
constexpr std::optional<int> AgeColumn(std::int64_t years) {
    if (years < 0 || years > 5)
        return std::nullopt;
    return years == 0 ? 0 : static_cast<int>(years) - 1;
}
