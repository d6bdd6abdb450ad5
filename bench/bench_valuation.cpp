// Benchmark of the valuation engine: median time of one calculation and of one text conversion.
#include "valuation.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Times ComputeValuation and ParseIntegerText and prints the median nanoseconds per call.
// MedianNanoseconds does the timing, while main hands it lambdas that rotate through prepared
// inputs. Each lambda returns a number taken from its result, and these numbers end in the
// volatile sink, so that the optimizer cannot drop the measured calls.
volatile std::size_t sink;

// Median over many batches of the time per call, in nanoseconds.
template <typename Call>
double MedianNanoseconds(Call call, int batches = 201, int callsPerBatch = 2000) {
    std::vector<double> perCall;
    perCall.reserve(static_cast<std::size_t>(batches));
    for (int warmUp = 0; warmUp < callsPerBatch; ++warmUp)
        sink = sink + call(warmUp);
    for (int batch = 0; batch < batches; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        // Summing in a plain local keeps volatile accesses out of the timed loop; the sink is
        // written after the clock stops.
        std::size_t total = 0;
        for (int i = 0; i < callsPerBatch; ++i)
            total += call(i);
        const auto stop = std::chrono::steady_clock::now();
        sink = sink + total;
        // Timing whole batches spreads the clock's own cost: 400000 ns for 2000 calls gives 200
        // ns.
        perCall.push_back(std::chrono::duration<double, std::nano>(stop - start).count() /
                          callsPerBatch);
    }
    // A full sort is not needed: with 201 batches only index 100 must be in its place.
    std::nth_element(perCall.begin(), perCall.begin() + batches / 2, perCall.end());
    return perCall[static_cast<std::size_t>(batches / 2)];
}

} // namespace

int main() {
    using namespace std::chrono;
    // Example-like entries: every step runs and all five texts are made.
    std::array<TValuationInput, 4> inputs;
    const char* mileages[] = {"95000", "1200", "124100", "26700"};
    const char* guideValues[] = {"9800", "41100", "12010", "10300"};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        auto& input = inputs[i];
        // A fixed date keeps runs comparable; the ages go from over three years down to three
        // months.
        input.Today = year{2010} / June / 15;
        input.FirstRegistration = year{2007 + static_cast<int>(i)} / March / 10;
        input.MileageText = mileages[i];
        input.GuideValueText = guideValues[i];
        input.EngineIndex = static_cast<std::int32_t>(i % 3);
        input.RangeIndex = static_cast<std::int32_t>(i);
        input.ClimIndex = 1;
        input.NavIndex = 2;
        input.CruiseControl = input.Leather = input.Esp = true;
    }
    const double compute = MedianNanoseconds([&](int i) {
        const auto result = ComputeValuation(inputs[static_cast<std::size_t>(i) % inputs.size()]);
        // Both results are dereferenced unchecked, so an input added above must yield both.
        return result.TradeInPriceText->size() + result.AgeHint->size();
    });

    const std::array<std::string, 4> texts{"95000", "  -2147483648", "$2648", "9 800"};
    const double parse = MedianNanoseconds([&](int i) {
        const auto value = ParseIntegerText(texts[static_cast<std::size_t>(i) % texts.size()]);
        // A text that does not convert counts as 0 and is timed like the others.
        return static_cast<std::size_t>(value.value_or(0));
    });

    std::printf("ComputeValuation: median %.0f ns per call\n", compute);
    std::printf("ParseIntegerText: median %.1f ns per call\n", parse);
    return 0;
}
