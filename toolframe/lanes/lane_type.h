// The compiler's vector of LANES bytes and its load, shared by every
// target's byte_lanes.h, each of which sets LANES before including this.
#pragma once

#include <cstring>

using Lanes = unsigned char __attribute__((vector_size(LANES)));

// The LANES bytes at place, which need no alignment.
[[nodiscard]] inline Lanes load_lanes(const unsigned char* place) {
    Lanes lanes;
    std::memcpy(&lanes, place, sizeof lanes);
    return lanes;
}
