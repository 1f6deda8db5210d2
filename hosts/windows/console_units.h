// Bytes for the console window, which takes UTF-16: what the tools write is
// shown as UTF-8 where it is UTF-8 (names as typed) and byte by byte in the
// console's code page elsewhere (the data of an old file sent to CON:).
#pragma once

// The first part of a character that a block ended inside of, kept for the
// next block.
struct Utf8Carry {
    unsigned char bytes[4];
    int count;
};

// Writes the units for bytes[0, count), the carry's bytes coming first, to
// units (room for count + 4) and returns how many. A byte that starts no
// UTF-8 character becomes strays[byte]. A character that count cuts short is
// kept in carry for the next call, unless final, which writes every byte.
[[nodiscard]] int console_units(const unsigned char* bytes, int count, bool final, Utf8Carry& carry,
                                const wchar_t (&strays)[256], wchar_t* units);
