// Prints the two prices the engine gives today for a first registration, a mileage and a guide
// value, with the main window's initial choices: what the end-to-end tests expect to read.
// Usage: expected-prices YEAR MONTH DAY MILEAGE GUIDE
#include "valuation.h"

#include <QDate>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: expected-prices YEAR MONTH DAY MILEAGE GUIDE\n");
        return 2;
    }
    const QDate today = QDate::currentDate();
    TValuationInput input;
    input.Today = std::chrono::year_month_day{
        std::chrono::year{today.year()}, std::chrono::month{static_cast<unsigned>(today.month())},
        std::chrono::day{static_cast<unsigned>(today.day())}};
    input.FirstRegistration =
        std::chrono::year_month_day{std::chrono::year{std::atoi(argv[1])},
                                    std::chrono::month{static_cast<unsigned>(std::atoi(argv[2]))},
                                    std::chrono::day{static_cast<unsigned>(std::atoi(argv[3]))}};
    input.MileageText = argv[4];
    input.GuideValueText = argv[5];
    // "Diesel", "Ludospace (MO,VU,T1)", "Mécanique", "Aucun", nothing ticked.
    input.EngineIndex = 2;
    input.RangeIndex = 1;
    input.ClimIndex = 1;
    input.NavIndex = 0;
    const TValuationResult result = ComputeValuation(input);
    if (!result.GuidePriceText || !result.TradeInPriceText) {
        return 1;
    }
    std::printf("%s %s\n", result.GuidePriceText->c_str(), result.TradeInPriceText->c_str());
    return 0;
}
