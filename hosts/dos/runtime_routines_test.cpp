// The DOS build's own C library routines against the native ones.
#include "runtime_routines.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Checks the returned pointers too: copy_bytes and fill_bytes must give back their first argument,
// as memcpy and memset do, since callers may use the result.
TEST(ByteRoutines, CopyFillFindAndCompare) {
    const std::string source = "abcdefghij";
    std::string target(10, '.');
    EXPECT_EQ(runtime::copy_bytes(target.data(), source.data(), 4), target.data());
    EXPECT_EQ(target, "abcd......");
    // Cast to unsigned char, 0x17A becomes 0x7A, which is 'z'. The "ab" before and the dots after
    // show that just bytes 2 to 4 change.
    EXPECT_EQ(runtime::fill_bytes(target.data() + 2, 0x17A, 3), target.data() + 2); // only the low byte counts
    EXPECT_EQ(target, "abzzz.....");
    EXPECT_EQ(runtime::find_byte(source.data(), 'e', 10), source.data() + 4);
    // 'e' is at index 4, so a count of 4 ends the search just before it.
    EXPECT_EQ(runtime::find_byte(source.data(), 'e', 4), nullptr);
    // The value is taken as an unsigned char, as memchr takes it.
    const char* high = "\xff";
    EXPECT_EQ(runtime::find_byte(high, 0xFF, 1), high);
    EXPECT_EQ(runtime::find_byte(high, -1, 1), high);
    // The first byte would match, but a count of 0 must not look at it.
    EXPECT_EQ(runtime::find_byte(source.data(), 'a', 0), nullptr);
}

// Overlapping moves in both directions, at every offset of a short run.
TEST(ByteRoutines, MoveOverlapsBothWays) {
    // Offsets differ by at most 7 and the run is 8 bytes, so the two ranges overlap in every pair.
    // Where to is above from, a forward copy would read bytes it had already overwritten. The
    // furthest byte touched is index 14 of 16.
    for (int from = 0; from < 8; ++from) {
        for (int to = 0; to < 8; ++to) {
            std::string ours = "0123456789abcdef";
            std::string theirs = ours;
            runtime::move_bytes(ours.data() + to, ours.data() + from, 8);
            std::memmove(theirs.data() + to, theirs.data() + from, 8);
            EXPECT_EQ(ours, theirs) << from << " to " << to;
        }
    }
}

// The C functions promise only the sign of their result, not its size, so both sides are reduced
// to -1, 0 or 1 before they are compared.
int sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

TEST(ByteRoutines, CompareAsUnsignedBytesAndTexts) {
    // The pair ending in 0x80 and 0x7F tells unsigned from signed order: 0x80 is 128 as an
    // unsigned byte, but would be -128 and sort lower if taken as signed.
    const char* pairs[][2] = {{"abc", "abc"}, {"abc", "abd"}, {"abd", "abc"}, {"a\x80", "a\x7f"},
                              {"ab", "abc"}, {"abc", "ab"},   {"", ""},       {"\xff", ""}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(sign(runtime::compare_texts(pair[0], pair[1])), sign(std::strcmp(pair[0], pair[1]))) << pair[0] << " " << pair[1];
        // The count takes in the shorter text's terminator and stays inside both arrays. For "ab"
        // and "abc" it is 3, so the last comparison is the NUL against 'c'.
        const std::size_t count = std::min(std::strlen(pair[0]), std::strlen(pair[1])) + 1;
        EXPECT_EQ(sign(runtime::compare_bytes(pair[0], pair[1], count)), sign(std::memcmp(pair[0], pair[1], count)));
        EXPECT_EQ(runtime::text_length(pair[0]), std::strlen(pair[0]));
    }
    // The texts differ at index 2, just outside a count of 2.
    EXPECT_EQ(runtime::compare_bytes("abc", "abd", 2), 0);
}

// Values near the edges of 32 and 64 bits, where the shift-and-subtract
// loop and the 32-bit shortcut meet.
std::vector<std::uint64_t> edge_values() {
    // 0 must stay out of this list, because the division tests use every value as a divisor too.
    std::vector<std::uint64_t> values = {1, 2, 3, 7, 10, 77, 9894, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000,
                                         0xFFFFFFFF, 0x100000000, 0x100000001, 0x123456789ABCDEF, 10000000000000000000u};
    // The count is taken before the loop, which makes the vector longer as it runs.
    const std::size_t count = values.size();
    for (std::size_t place = 0; place < count; ++place) values.push_back(~values[place]);
    // Added after the complements, since its own complement would be 0, a divisor no test may use.
    values.push_back(std::numeric_limits<std::uint64_t>::max());
    values.push_back(std::uint64_t{1} << 63);
    return values;
}

TEST(ShiftHelpers, AgreeWithTheProcessorForEveryCount) {
    for (std::uint64_t value : edge_values()) {
        // Counts of 0 and of 32 and up take branches of their own in both routines. The loop ends
        // at 63 because the native operators have no defined result for a shift by 64.
        for (unsigned count = 0; count < 64; ++count) {
            EXPECT_EQ(runtime::shift_left(value, count), value << count) << value << " << " << count;
            EXPECT_EQ(runtime::shift_right(value, count), value >> count) << value << " >> " << count;
        }
    }
}

TEST(DivisionHelpers, UnsignedAgreesWithTheProcessor) {
    for (std::uint64_t dividend : edge_values()) {
        for (std::uint64_t divisor : edge_values()) {
            const runtime::Division division = runtime::divide_unsigned(dividend, divisor);
            EXPECT_EQ(division.quotient, dividend / divisor) << dividend << " / " << divisor;
            EXPECT_EQ(division.remainder, dividend % divisor) << dividend << " % " << divisor;
        }
    }
    // edge_values has no 0, so a zero dividend is checked here.
    EXPECT_EQ(runtime::divide_unsigned(0, 5).quotient, 0u);
}

// The reference is the language's own division. For example -8, the complement of 7, divided by 3
// goes through the magnitudes 8 and 3, which give 2 and 2, and both results are then negated to -2
// and -2.
TEST(DivisionHelpers, SignedTruncatesTowardZero) {
    std::vector<std::int64_t> values;
    for (std::uint64_t value : edge_values()) values.push_back(static_cast<std::int64_t>(value));
    for (std::int64_t dividend : values) {
        for (std::int64_t divisor : values) {
            // The quotient would be 2^63, one more than the type holds, so the native operators
            // have no defined result to compare with.
            if (divisor == -1 && dividend == std::numeric_limits<std::int64_t>::min()) continue; // overflows
            const runtime::Division division = runtime::divide_signed(dividend, divisor);
            EXPECT_EQ(static_cast<std::int64_t>(division.quotient), dividend / divisor) << dividend << " / " << divisor;
            EXPECT_EQ(static_cast<std::int64_t>(division.remainder), dividend % divisor) << dividend << " % " << divisor;
        }
    }
}

// Results are compared as bits because == on doubles takes 0.0 and -0.0 as equal and would miss a
// lost sign.
std::uint64_t bits_of(double value) { return std::bit_cast<std::uint64_t>(value); }

TEST(FloatHelpers, WideningIsExactForEveryKindOfFloat) {
    // denorm_min needs the longest shift in widen_float: its single low bit moves up 23 places,
    // giving the exponent field 1023 - 126 - 23 = 874, which is 2 to the power -149.
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 128.493f, 0.1f, 1e-38f, 1e38f,
                            std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min() / 3, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float value : values) {
        EXPECT_EQ(runtime::widen_float(std::bit_cast<std::uint32_t>(value)), bits_of(static_cast<double>(value))) << value;
    }
    // Every float of a sweep of bit patterns, subnormals and NaNs among them.
    for (std::uint64_t pattern = 0; pattern <= 0xFFFFFFFF; pattern += 0x10001) {
        // The counter has 64 bits because a 32-bit one could never pass 0xFFFFFFFF and end the
        // loop. A step of 0x10001 gives patterns with equal halves, 0x00010001, 0x00020002 and so
        // on up to 0xFFFFFFFF, so every sign and exponent comes up.
        const auto single = static_cast<std::uint32_t>(pattern);
        const float value = std::bit_cast<float>(single);
        const std::uint64_t wide = runtime::widen_float(single);
        // Which NaN bits the native conversion yields depends on the processor, so only being a
        // NaN is checked.
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(std::bit_cast<double>(wide))) << std::hex << single;
        } else {
            EXPECT_EQ(wide, bits_of(static_cast<double>(value))) << std::hex << single;
        }
    }
}

TEST(FloatHelpers, OrderOfDoubles) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {-std::numeric_limits<double>::infinity(), -1e300, -1.5, -1.0, -4.9e-324, -0.0, 0.0,
                             4.9e-324, 1.0, 1.5, 1e300, std::numeric_limits<double>::infinity(), nan};
    for (double one : values) {
        for (double other : values) {
            const int order = runtime::compare_doubles(bits_of(one), bits_of(other));
            // This holds for NaNs as well: compare_doubles returns 1 for them, and the native '<'
            // is false.
            EXPECT_EQ(order < 0, one < other) << one << " " << other;
            // With a NaN the returned 1 would read as "greater", while the native '>' is false, so
            // the other two checks apply only to ordered values.
            if (!std::isnan(one) && !std::isnan(other)) {
                EXPECT_EQ(order == 0, one == other) << one << " " << other;
                EXPECT_EQ(order > 0, one > other) << one << " " << other;
            }
        }
    }
}

} // namespace
