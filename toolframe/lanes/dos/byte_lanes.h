// Byte lanes for DOS: a 16-bit build has no vector unit, so a group of
// lanes is what one 32-bit register holds, and the compiler never spreads
// a wide vector into one instruction run per lane.
#pragma once

inline constexpr int LANES = 4;
// The searches of byte_search.h and their 64-byte masks go a byte at a
// time, in small loops. Laid out a group of lanes at a time they cost some
// 4 KB more code in a program that shares 64 KiB with its data and its
// stack, and in 16-bit code they were slower as well.
inline constexpr bool SEARCH_FOR_SIZE = true;

#include "../portable_lanes.h"
