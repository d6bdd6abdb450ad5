// Slow, plain reference versions of the engine's rules that the fuzzers compare it against.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

using Big = __int128; // every quantity of the checks fits with room to spare

inline constexpr Big TwoTo31 = Big{1} << 31;
inline constexpr Big TwoTo32 = Big{1} << 32;

// The conversion as the grammar reads: blanks, sign, prefix, digits; limits compared as digit
// strings once the leading zeros are gone, so that no accumulator can overflow.
inline std::optional<std::int32_t> ParseInteger(std::string_view text) {
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    bool hex = false;
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.starts_with(prefix)) {
            hex = true;
            rest.remove_prefix(prefix.size());
            break;
        }
    }
    const std::string_view alphabet = hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (rest.empty() || rest.find_first_not_of(alphabet) != std::string_view::npos)
        return std::nullopt;
    const auto firstSignificant = rest.find_first_not_of('0');
    const std::string_view significant = firstSignificant == std::string_view::npos
                                             ? std::string_view{}
                                             : rest.substr(firstSignificant);

    if (!hex) {
        const std::string_view limit = negative ? "2147483648" : "2147483647";
        if (significant.size() > limit.size() ||
            (significant.size() == limit.size() && significant > limit))
            return std::nullopt;
        Big value = 0;
        for (const char c : significant)
            value = value * 10 + (c - '0');
        return static_cast<std::int32_t>(negative ? -value : value);
    }

    if (significant.size() > 8)
        return std::nullopt;
    Big pattern = 0;
    for (const char c : significant) {
        const auto lower = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
        pattern = pattern * 16 + static_cast<Big>(std::string_view("0123456789abcdef").find(lower));
    }
    Big value = pattern >= TwoTo31 ? pattern - TwoTo32 : pattern;
    if (negative)
        value = -value;
    if (value == TwoTo31) // the negative of the smallest 32-bit value wraps onto itself
        value = -TwoTo31;
    return static_cast<std::int32_t>(value);
}

inline std::string Decimal(Big value) {
    if (value == 0)
        return "0";
    const bool negative = value < 0;
    std::string digits;
    for (; value != 0; value /= 10) {
        const int digit = static_cast<int>(value % 10);
        digits.insert(digits.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
    }
    return negative ? "-" + digits : digits;
}

// numerator / denominator (denominator > 0): round half up, then step back from an odd neighbour
// when the value was exactly halfway.
inline Big RoundHalfEven(Big numerator, Big denominator) {
    const Big shifted = 2 * numerator + denominator;
    const Big twice = 2 * denominator;
    Big nearest = shifted / twice;
    if (shifted % twice != 0 && shifted < 0)
        --nearest; // floor rather than truncation
    const bool exactHalf = shifted % twice == 0;
    if (exactHalf && nearest % 2 != 0)
        --nearest;
    return nearest;
}

[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "MISMATCH: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace reference
