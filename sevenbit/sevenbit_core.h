#pragma once

#include "toolframe.h"

// Copies input to output with bit 7 of every byte cleared: a result that is
// not printable becomes a period, except TAB, and a CR passes only directly
// before a LF. Writes exactly one byte per byte read, and stops early only
// when output refuses a byte.
void filter_seven_bit(ByteStream input, ByteStream output);
