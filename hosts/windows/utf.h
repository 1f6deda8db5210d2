// Conversion between the UTF-8 texts the tools hold and the UTF-16 units the
// system takes. A unit is a wchar_t holding a value up to 0xFFFF, so the
// same code runs, and is tested, where wchar_t is wider. A lone surrogate,
// which a Windows file name may hold, is written as the three bytes UTF-8
// would give its value (as WTF-8 does), so every name goes through both
// conversions unchanged.
#pragma once

#include <cstddef>

// Writes the units of the text ended by a zero byte to units, with a zero
// unit after them, and returns how many were written before it; -1 when room
// (in units, the zero included) is too small or the bytes are not UTF-8.
[[nodiscard]] int utf8_to_utf16(const char* text, wchar_t* units, int room);

// Writes the UTF-8 bytes of count units to text, with a zero byte after
// them, and returns how many were written before it; -1 when room (in bytes,
// the zero included) is too small. Never fails otherwise.
[[nodiscard]] int utf16_to_utf8(const wchar_t* units, int count, char* text, int room);

// The first character of bytes[0, count): returns how many bytes it takes
// (1 to 4) with its value in *value, 0 when bytes hold only a first part of
// one, or -1 when bytes[0] starts no character (the byte then stands alone).
[[nodiscard]] int next_utf8(const unsigned char* bytes, int count, unsigned* value);

// The UTF-8 bytes of a value up to 0x10FFFF written to text (room for 4),
// and their count.
int put_utf8(unsigned value, char* text);
