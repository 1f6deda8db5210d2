// Byte lanes for any target without a file of its own: sixteen lanes.
#pragma once

inline constexpr int LANES = 16;

#include "../portable_lanes.h"
