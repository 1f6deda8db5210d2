// Byte lanes in the compiler's portable vector type with masks in plain
// arithmetic. Only the portable targets' byte_lanes.h include this, each
// after setting LANES to 4, 8 or 16.
#pragma once

#include "lane_type.h"
#include "portable_masks.h"

#include <cstdint>

// One bit per lane, lane 0 in bit 0, set where a comparison's result
// holds (all ones there, zero elsewhere).
[[nodiscard]] inline std::uint32_t lane_mask(Lanes hits) { return portable_masks::lane_mask<LANES>(hits); }

// How many bits of mask are set.
using portable_masks::count_bits;
// The place of the lowest bit set in mask, which must not be 0.
using portable_masks::lowest_bit;
