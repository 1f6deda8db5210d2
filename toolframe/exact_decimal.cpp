/*
 * Turns a double or an unsigned integer into its exact decimal digits and rounds them half up. A
 * double is split into mantissa and power of two; the integer overload writes the mantissa's
 * digits, and repeated multiplication brings in the power. Digits lie least significant first, so
 * a carry appends at the end of the array and rounding drops digits from its front.
 */
#include "exact_decimal.h"

#include <bit>
#include <cstdint>

namespace {

constexpr int MANTISSA_BITS = 52;
constexpr int EXPONENT_BIAS = 1075; // bias plus the mantissa's 52 places
constexpr unsigned EXPONENT_ALL_ONES = 0x7FF;

// Schoolbook multiplication in place; a carry past the top digit lengthens the number. 25 * 5: 5
// gives 25, leaving 5 and carrying 2; 2 gives 12, leaving 2 and carrying 1, which is appended:
// 125.
void multiply(ExactDecimal& decimal, int factor) {
    int carry = 0;
    for (int place = 0; place < decimal.count; ++place) {
        const int product = decimal.digit[place] * factor + carry;
        decimal.digit[place] = static_cast<unsigned char>(product % 10);
        carry = product / 10;
    }
    while (carry > 0) {
        decimal.digit[decimal.count++] = static_cast<unsigned char>(carry % 10);
        carry /= 10;
    }
}

} // namespace

ExactDecimal exact_decimal(double value) {
    ExactDecimal decimal{};
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto exponent_field = static_cast<unsigned>(bits >> MANTISSA_BITS) & EXPONENT_ALL_ONES;
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << MANTISSA_BITS) - 1);
    decimal.negative = value < 0;
    decimal.count = 1;
    if (exponent_field == EXPONENT_ALL_ONES) {
        decimal.not_a_number = mantissa != 0;
        decimal.infinite = mantissa == 0;
        return decimal;
    }

    // value = mantissa * 2^exponent, exactly.
    int exponent = 1 - EXPONENT_BIAS;
    if (exponent_field != 0) {
        mantissa |= std::uint64_t{1} << MANTISSA_BITS;
        exponent = static_cast<int>(exponent_field) - EXPONENT_BIAS;
    }
    if (mantissa == 0) return decimal;
    // Each bit stripped saves a multiplication by 5 and a needless trailing zero: 0.5 arrives as
    // 2^52 * 2^-53 and leaves as 1 * 2^-1, digit 5 with one fraction digit.
    while ((mantissa & 1) == 0 && exponent < 0) {
        mantissa >>= 1;
        ++exponent;
    }

    decimal = exact_decimal(mantissa);
    // m * 2^-k is m * 5^k / 10^k: the digits of m * 5^k with the point k places in.
    for (int step = 0; step < exponent; ++step) multiply(decimal, 2);
    for (int step = 0; step < -exponent; ++step) multiply(decimal, 5);
    decimal.fraction_digits = exponent < 0 ? -exponent : 0;
    // The assignment from the integer overload replaced the whole struct, the sign included.
    decimal.negative = value < 0;
    return decimal;
}

ExactDecimal exact_decimal(std::uint64_t count) {
    ExactDecimal decimal{};
    decimal.count = 1;
    for (int place = 0; count > 0; count /= 10) {
        decimal.digit[place++] = static_cast<unsigned char>(count % 10);
        decimal.count = place;
    }
    return decimal;
}

// The sign is kept apart, so halves move away from zero: -2.5 at precision 0 becomes -3.
void round_half_up(ExactDecimal& decimal, int precision) {
    if (decimal.not_a_number || decimal.infinite || decimal.fraction_digits <= precision) return;
    const int dropped = decimal.fraction_digits - precision;
    // Read before the shift below overwrites the dropped digits.
    const bool up = digit_at(decimal, dropped - 1) >= 5;

    int kept = decimal.count - dropped;
    for (int place = 0; place < kept; ++place) decimal.digit[place] = decimal.digit[place + dropped];
    if (kept <= 0) {
        kept = 1;
        decimal.digit[0] = 0;
    }
    decimal.count = kept;
    decimal.fraction_digits = precision;
    if (!up) return;

    // Nines turn to 0 and pass the carry on: 9.75 at precision 0 keeps 9, which becomes 0, and an
    // appended 0 is raised to 1, giving 10.
    int place = 0;
    while (place < decimal.count && decimal.digit[place] == 9) decimal.digit[place++] = 0;
    if (place == decimal.count) decimal.digit[decimal.count++] = 0;
    ++decimal.digit[place];
}
