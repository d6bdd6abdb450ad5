// Placeholder until the engine lands.
#include "valuation.h"

TValuationResult ComputeValuation(const TValuationInput&) { return {}; }
std::optional<std::int32_t> ParseIntegerText(std::string_view) { return std::nullopt; }
