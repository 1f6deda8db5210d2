// Bit masks in plain arithmetic, for targets without a mask instruction of
// their own; apart from any lane count, so that every count can be tested
// on any machine.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace portable_masks {

// One bit per lane of hits, a comparison's result over Count byte lanes
// (4, 8 or 16), lane 0 in bit 0. Each lane keeps only
// its own bit of a byte; the bytes of a word then add up, by one product,
// to the mask of that word.
template <int Count, typename Vector>
[[nodiscard]] inline std::uint32_t lane_mask(Vector hits) {
    static_assert(sizeof(Vector) == Count && (Count == 4 || Count == 8 || Count == 16));
    unsigned char bytes[Count];
    std::memcpy(bytes, &hits, sizeof bytes);
    for (int lane = 0; lane < Count; ++lane) bytes[lane] &= static_cast<unsigned char>(1u << (lane % 8));
    if constexpr (Count == 4) {
        std::uint32_t word;
        std::memcpy(&word, bytes, sizeof word);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
        return (word * 0x01010101u) >> 24;
    } else {
        std::uint32_t mask = 0;
        for (int part = 0; part < Count / 8; ++part) {
            std::uint64_t word;
            std::memcpy(&word, bytes + 8 * part, sizeof word);
            if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
            mask |= static_cast<std::uint32_t>((word * 0x0101010101010101ULL) >> 56) << (8 * part);
        }
        return mask;
    }
}

// In plain arithmetic, so that no target calls a run-time helper for it.
[[nodiscard]] inline int count_bits(std::uint64_t mask) {
    mask -= (mask >> 1) & 0x5555555555555555ULL;
    mask = (mask & 0x3333333333333333ULL) + ((mask >> 2) & 0x3333333333333333ULL);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((mask * 0x0101010101010101ULL) >> 56);
}

// Needs mask != 0.
[[nodiscard]] inline int lowest_bit(std::uint64_t mask) { return std::countr_zero(mask); }

} // namespace portable_masks
