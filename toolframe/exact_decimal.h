// The exact decimal value of a double, and its rounding half up; the ground
// of console_format's "f" conversion.
#pragma once

#include <cstdint>

// Enough digits for any finite double: the largest has 309 integer digits,
// and the smallest subnormal, 2^-1074, needs 751 digits after its zeros.
inline constexpr int DECIMAL_ROOM = 800;

struct ExactDecimal {
    bool negative;        // the value is below zero (so -0.0 is not)
    bool not_a_number;
    bool infinite;
    int count;            // digits held, least significant first; at least 1
    int fraction_digits;  // how many of the lowest places lie after the point
    unsigned char digit[DECIMAL_ROOM];
};

// The exact value in decimal; no digit is lost.
[[nodiscard]] ExactDecimal exact_decimal(double value);
[[nodiscard]] ExactDecimal exact_decimal(std::uint64_t count);

// Rounds to precision places after the point: up by one unit of the last
// place kept when what is dropped is half a unit or more, else down. Leaves
// fraction_digits at most precision.
void round_half_up(ExactDecimal& decimal, int precision);

// The digit at place (0 is the last place after the point, or the units when
// there is none); 0 outside the digits held.
[[nodiscard]] inline int digit_at(const ExactDecimal& decimal, int place) {
    return place >= 0 && place < decimal.count ? decimal.digit[place] : 0;
}
