// Prints the two prices that the main window shows at start-up once a mileage and a guide value
// are typed, today: the host's engine, to compare with what the Windows program displays.
#include "valuation.h"

#include <chrono>
#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: prices MILEAGE GUIDE_VALUE\n", stderr);
        return 2;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    TValuationInput input;
    input.Today = std::chrono::year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday;
    // The window's first state: the picker's stored date and the groups' initial choices.
    input.FirstRegistration = std::chrono::year{2006} / 3 / 25;
    input.MileageText = argv[1];
    input.GuideValueText = argv[2];
    input.EngineIndex = 2;
    input.RangeIndex = 1;
    input.ClimIndex = 1;
    input.NavIndex = 0;
    const TValuationResult result = ComputeValuation(input);
    if (!result.GuidePriceText || !result.TradeInPriceText) {
        std::fputs("no prices\n", stderr);
        return 1;
    }
    std::printf("%s %s\n", result.GuidePriceText->c_str(), result.TradeInPriceText->c_str());
    return 0;
}
