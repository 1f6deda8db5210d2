// The target's byte lanes and the portable masks of every lane count,
// against plain loops.
#include "lanes/portable_masks.h"
#include "toolframe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using Lanes4 = unsigned char __attribute__((vector_size(4)));
using Lanes8 = unsigned char __attribute__((vector_size(8)));
using Lanes16 = unsigned char __attribute__((vector_size(16)));

// Bytes that are mostly one value, so that masks come dense and sparse.
struct Bytes {
    unsigned char at[16];
};

Bytes random_bytes(unsigned& seed) {
    Bytes bytes{};
    const unsigned density = seed % 4;
    for (unsigned char& byte : bytes.at) {
        seed = seed * 1103515245u + 12345u;
        byte = (seed >> 16) % 4 <= density ? '*' : static_cast<unsigned char>(seed >> 24);
    }
    return bytes;
}

// The reference answer: one byte at a time, with byte 0 in bit 0, and only the first count bytes
// looked at. With '*' at places 0 and 3 and a count of 4, the result is 1 | 8 = 9.
std::uint32_t plain_mask(const Bytes& bytes, int count) {
    std::uint32_t mask = 0;
    for (int lane = 0; lane < count; ++lane) mask |= static_cast<std::uint32_t>(bytes.at[lane] == '*') << lane;
    return mask;
}

// The size of Vector picks the lane count, so one set of sixteen bytes serves all three widths,
// the narrower ones reading just its start.
template <typename Vector>
std::uint32_t portable_mask(const Bytes& bytes) {
    Vector lanes;
    std::memcpy(&lanes, bytes.at, sizeof lanes);
    return portable_masks::lane_mask<sizeof lanes>(lanes == '*');
}

TEST(ByteLanes, MasksAgreeWithAPlainLoopAtEveryLaneCount) {
    unsigned seed = 99;
    for (int round = 0; round < 3000; ++round) {
        const Bytes bytes = random_bytes(seed);
        // load_lanes reads LANES bytes, so a target with more than sixteen lanes would read past
        // Bytes. This line takes the target's own lane_mask; the three below take the portable
        // one, whatever the target.
        ASSERT_EQ(lane_mask(load_lanes(bytes.at) == '*'), plain_mask(bytes, LANES)) << round;
        ASSERT_EQ(portable_mask<Lanes4>(bytes), plain_mask(bytes, 4)) << round;
        ASSERT_EQ(portable_mask<Lanes8>(bytes), plain_mask(bytes, 8)) << round;
        ASSERT_EQ(portable_mask<Lanes16>(bytes), plain_mask(bytes, 16)) << round;
    }
}

TEST(ByteLanes, BitCountsAndLowestBits) {
    unsigned seed = 7;
    for (int round = 0; round < 3000; ++round) {
        seed = seed * 1103515245u + 12345u;
        // The shift fills the high bits and the product the lower ones; the right shift then
        // narrows the mask, from all 64 bits in round 0 to a single bit, possibly zero, in round
        // 63.
        const std::uint64_t mask = (std::uint64_t{seed} << 37 ^ std::uint64_t{seed} * 2654435761u) >> (round % 64);
        int count = 0;
        int lowest = -1;
        // Going down from bit 63, each set bit overwrites lowest, so the last one met stays:
        // 0b1100 gives count 2 and lowest 2.
        for (int bit = 63; bit >= 0; --bit) {
            if ((mask >> bit & 1) == 0) continue;
            ++count;
            lowest = bit;
        }
        ASSERT_EQ(count_bits(mask), count) << round;
        ASSERT_EQ(portable_masks::count_bits(mask), count) << round;
        // lowest_bit must not be given 0, but count_bits may be, so the zero mask leaves only
        // after the counts are checked.
        if (mask == 0) continue;
        ASSERT_EQ(lowest_bit(mask), lowest) << round;
        ASSERT_EQ(portable_masks::lowest_bit(mask), lowest) << round;
    }
}

} // namespace
