// Byte lanes for DOS: a 16-bit build has no vector unit, so a group of
// lanes is what one 32-bit register holds, and the compiler never spreads
// a wide vector into one instruction run per lane.
#pragma once

inline constexpr int LANES = 4;

#include "../portable_lanes.h"
