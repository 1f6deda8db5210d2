// Byte lanes for x86-64: sixteen lanes in an SSE2 register, the baseline
// of every x86-64 processor, and the byte-mask instruction (PMOVMSKB) for
// masks; nothing newer. Bit counts as on the portable targets.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#include "../portable_masks.h"

inline constexpr int LANES = 16;
// The searches of byte_search.h go a word or a group of lanes at a time.
inline constexpr bool SEARCH_FOR_SIZE = false;
#include "../lane_type.h"

// One bit per lane, lane 0 in bit 0, set where a comparison's result
// holds (all ones there, zero elsewhere).
[[nodiscard]] inline std::uint32_t lane_mask(Lanes hits) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(hits)));
}

// How many bits of mask are set: the baseline has no POPCNT, so in plain
// arithmetic, as on the portable targets.
using portable_masks::count_bits;
// The place of the lowest bit set in mask, which must not be 0 (BSF).
using portable_masks::lowest_bit;
