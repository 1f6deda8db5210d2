// The compiler's vectors of LANES bytes and their load, shared by every
// target's byte_lanes.h, each of which sets LANES before including this.
#pragma once

#include <cstring>

using Lanes = unsigned char __attribute__((vector_size(LANES)));
// The same lanes read as signed bytes, for comparisons across 0x80.
using SignedLanes = signed char __attribute__((vector_size(LANES)));

// The LANES bytes at place, which need no alignment.
[[nodiscard]] inline Lanes load_lanes(const unsigned char* place) {
    Lanes lanes;
    std::memcpy(&lanes, place, sizeof lanes);
    return lanes;
}
