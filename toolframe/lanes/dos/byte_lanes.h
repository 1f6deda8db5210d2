// Byte lanes for DOS: a 16-bit build has no vector unit, so a group of
// lanes is what one 32-bit register holds, and the compiler never spreads
// a wide vector into one instruction run per lane.
#pragma once

inline constexpr int LANES = 4;
// The searches of byte_search.h are made small rather than fast: a byte at
// a time, and the sixteen groups of a 64-byte mask in a loop. Laid out for
// speed they cost some 4 KB of code in a program that shares 64 KiB with its
// data and its stack.
inline constexpr bool SEARCH_FOR_SIZE = true;

#include "../portable_lanes.h"
