// Fuzzer: the engine's text conversion against the reference grammar, on any bytes.
#include "reference.h"
#include "valuation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Feeds the raw bytes, zeros included, to both parsers, which must agree on failure as well as on
// the value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto actual = ParseIntegerText(text);
    const auto expected = reference::ParseInteger(text);
    const auto show = [](const std::optional<std::int32_t>& v) {
        return v ? std::to_string(*v) : std::string("(fails)");
    };
    if (actual != expected)
        reference::Fail("ParseIntegerText", "'" + std::string(text) + "' gives " + show(actual) +
                                                ", expected " + show(expected));
    // An accepted value written in plain decimal must parse to itself: "$FF" gives 255, so "255"
    // must too. This covers the negative values hex input can produce.
    if (actual && ParseIntegerText(std::to_string(*actual)) != actual)
        reference::Fail("decimal round trip", std::to_string(*actual));
    return 0;
}
