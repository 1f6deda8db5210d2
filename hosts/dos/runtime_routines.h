// The few routines that the compiler and the shared code expect from a C
// library, which the DOS build does not have: byte and text routines,
// 64-bit shifts and division for a 32-bit processor, and the two floating-point
// operations the code uses, done in integers so that no coprocessor is
// needed. Kept apart from their C names so that they can be tested
// natively against the real ones.
#pragma once

#include <cstddef>
#include <cstdint>

namespace runtime {

inline void* copy_bytes(void* to, const void* from, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    while (count-- > 0) *out++ = *in++;
    return to;
}

// Overlapping ranges are copied as if through a buffer of their own.
inline void* move_bytes(void* to, const void* from, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    if (out <= in || out >= in + count) return copy_bytes(to, from, count);
    while (count-- > 0) out[count] = in[count];
    return to;
}

inline void* fill_bytes(void* to, int value, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    while (count-- > 0) *out++ = static_cast<unsigned char>(value);
    return to;
}

inline const void* find_byte(const void* from, int value, std::size_t count) {
    const auto* in = static_cast<const unsigned char*>(from);
    for (; count > 0; --count, ++in) {
        if (*in == static_cast<unsigned char>(value)) return in;
    }
    return nullptr;
}

// Below zero, zero or above zero as the first differing byte, taken
// unsigned, is lower in first or in second.
inline int compare_bytes(const void* first, const void* second, std::size_t count) {
    const auto* one = static_cast<const unsigned char*>(first);
    const auto* other = static_cast<const unsigned char*>(second);
    for (; count > 0; --count, ++one, ++other) {
        if (*one != *other) return *one < *other ? -1 : 1;
    }
    return 0;
}

inline std::size_t text_length(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

inline int compare_texts(const char* first, const char* second) {
    const auto* one = reinterpret_cast<const unsigned char*>(first);
    const auto* other = reinterpret_cast<const unsigned char*>(second);
    for (; *one != '\0' && *one == *other; ++one, ++other) {
    }
    return *one == *other ? 0 : *one < *other ? -1 : 1;
}

// 64-bit shifts by a count the compiler does not know, 0 to 63, which it
// makes into calls when it builds for size. Only 32-bit shifts and moves of
// whole halves here, so that these make no such calls themselves.
inline std::uint64_t shift_left(std::uint64_t value, unsigned count) {
    const auto low = static_cast<std::uint32_t>(value);
    const auto high = static_cast<std::uint32_t>(value >> 32);
    if (count >= 32) return static_cast<std::uint64_t>(low << (count - 32)) << 32;
    if (count == 0) return value;
    return static_cast<std::uint64_t>(high << count | low >> (32 - count)) << 32 | (low << count);
}

inline std::uint64_t shift_right(std::uint64_t value, unsigned count) {
    const auto low = static_cast<std::uint32_t>(value);
    const auto high = static_cast<std::uint32_t>(value >> 32);
    if (count >= 32) return high >> (count - 32);
    if (count == 0) return value;
    return static_cast<std::uint64_t>(high >> count) << 32 | (low >> count | high << (32 - count));
}

struct Division {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// Shift and subtract, a bit at a time, unless both fit in 32 bits, where
// the processor's own division serves. A divisor of 0 gives all ones and
// the dividend back, as no caller divides by zero.
inline Division divide_unsigned(std::uint64_t dividend, std::uint64_t divisor) {
    if (divisor == 0) return {~std::uint64_t{0}, dividend};
    if ((dividend >> 32) == 0 && (divisor >> 32) == 0) {
        const auto low_dividend = static_cast<std::uint32_t>(dividend);
        const auto low_divisor = static_cast<std::uint32_t>(divisor);
        return {low_dividend / low_divisor, low_dividend % low_divisor};
    }
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
    for (int bit = 63; bit >= 0; --bit) {
        remainder = remainder << 1 | ((dividend >> bit) & 1);
        if (remainder >= divisor) {
            remainder -= divisor;
            quotient |= std::uint64_t{1} << bit;
        }
    }
    return {quotient, remainder};
}

// Truncating toward zero, the remainder taking the dividend's sign, as the
// language's own operators do.
inline Division divide_signed(std::int64_t dividend, std::int64_t divisor) {
    const bool negative_dividend = dividend < 0;
    const bool negative_divisor = divisor < 0;
    // Negating in unsigned arithmetic keeps the most negative value whole.
    const std::uint64_t magnitude = negative_dividend ? 0 - static_cast<std::uint64_t>(dividend)
                                                      : static_cast<std::uint64_t>(dividend);
    const std::uint64_t by = negative_divisor ? 0 - static_cast<std::uint64_t>(divisor) : static_cast<std::uint64_t>(divisor);
    Division division = divide_unsigned(magnitude, by);
    if (negative_dividend != negative_divisor) division.quotient = 0 - division.quotient;
    if (negative_dividend) division.remainder = 0 - division.remainder;
    return division;
}

// The bits of the double that holds the same value as the float of bits
// single: every float has one exactly. A NaN stays a NaN, quieted, with its
// payload kept.
inline std::uint64_t widen_float(std::uint32_t single) {
    const std::uint64_t sign = static_cast<std::uint64_t>(single >> 31) << 63;
    const std::uint32_t exponent = (single >> 23) & 0xFF;
    std::uint64_t fraction = single & 0x7FFFFF;
    if (exponent == 0xFF) return sign | (std::uint64_t{0x7FF} << 52) | (fraction << 29) | (fraction != 0 ? std::uint64_t{1} << 51 : 0);
    if (exponent == 0) {
        if (fraction == 0) return sign;
        // A subnormal float is a normal double: shift its first one bit up
        // to the hidden place.
        int shift = 0;
        while ((fraction & 0x800000) == 0) {
            fraction <<= 1;
            ++shift;
        }
        fraction &= 0x7FFFFF;
        return sign | (static_cast<std::uint64_t>(1023 - 126 - shift) << 52) | (fraction << 29);
    }
    return sign | (static_cast<std::uint64_t>(exponent - 127 + 1023) << 52) | (fraction << 29);
}

// The order of two doubles given as bits: below zero when first is less
// than second, 0 when they are equal (0 and -0 too), above zero when first
// is greater, and 1 when either is a NaN, so that "less" is false then.
inline int compare_doubles(std::uint64_t first, std::uint64_t second) {
    constexpr std::uint64_t MAGNITUDE = ~(std::uint64_t{1} << 63);
    constexpr std::uint64_t INFINITY_BITS = std::uint64_t{0x7FF} << 52;
    if ((first & MAGNITUDE) > INFINITY_BITS || (second & MAGNITUDE) > INFINITY_BITS) return 1;
    if ((first & MAGNITUDE) == 0 && (second & MAGNITUDE) == 0) return 0;
    // Doubles order as sign and magnitude: turn them into integers that
    // order the same way.
    auto ordered = [](std::uint64_t bits) {
        const auto magnitude = static_cast<std::int64_t>(bits & MAGNITUDE);
        return (bits >> 63) != 0 ? -magnitude : magnitude;
    };
    const std::int64_t one = ordered(first);
    const std::int64_t other = ordered(second);
    return one < other ? -1 : one > other ? 1 : 0;
}

} // namespace runtime
