// Byte lanes for any target without a file of its own: sixteen lanes.
#pragma once

inline constexpr int LANES = 16;
// The searches of byte_search.h go a word or a group of lanes at a time.
inline constexpr bool SEARCH_FOR_SIZE = false;

#include "../portable_lanes.h"
