/*
 * Converts between UTF-8 and UTF-16 one character at a time, with its plain number as the step
 * between. next_utf8 and put_utf8 read and write the bytes of one character; the two string
 * conversions loop over them, deal with surrogate pairs themselves and keep a place for the ending
 * zero. When a string conversion returns -1, its output may hold a first part without an ending
 * zero.
 */
#include "utf.h"

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

int next_utf8(const unsigned char* bytes, int count, unsigned* value) {
    const unsigned char first = bytes[0];
    if (first < 0x80) {
        *value = first;
        return 1;
    }
    int length;
    unsigned minimum;
    // C0 and C1 are left out because they could begin only two-byte forms of values below 0x80,
    // which have a one-byte form.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        minimum = 0x80;
        *value = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        minimum = 0x800;
        *value = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        *value = first & 0x07;
    } else {
        return -1;
    }
    for (int place = 1; place < length; ++place) {
        // Tested before the byte is read, so nothing past count is touched. E2 82 with a count of
        // 2 ends here as 0; a third byte AC would make it U+20AC.
        if (place == count) return 0;
        if (!is_continuation(bytes[place])) return -1;
        *value = (*value << 6) | (bytes[place] & 0x3F);
    }
    // Overlong forms would give one character two spellings.
    if (*value < minimum || *value > 0x10FFFF) return -1;
    return length;
}

int put_utf8(unsigned value, char* text) {
    if (value < 0x80) {
        text[0] = static_cast<char>(value);
        return 1;
    }
    if (value < 0x800) {
        // U+00E9 has 3 above its low six bits and 0x29 in them, which gives C3 A9.
        text[0] = static_cast<char>(0xC0 | (value >> 6));
        text[1] = static_cast<char>(0x80 | (value & 0x3F));
        return 2;
    }
    if (value < 0x10000) {
        text[0] = static_cast<char>(0xE0 | (value >> 12));
        text[1] = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        text[2] = static_cast<char>(0x80 | (value & 0x3F));
        return 3;
    }
    text[0] = static_cast<char>(0xF0 | (value >> 18));
    text[1] = static_cast<char>(0x80 | ((value >> 12) & 0x3F));
    text[2] = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    text[3] = static_cast<char>(0x80 | (value & 0x3F));
    return 4;
}

int utf8_to_utf16(const char* text, wchar_t* units, int room) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int length = 0;
    int place = 0;
    while (bytes[place] != 0) {
        int available = 1;
        while (available < 4 && bytes[place + available] != 0) ++available;
        unsigned value;
        const int taken = next_utf8(bytes + place, available, &value);
        if (taken <= 0) return -1;
        place += taken;
        if (value >= 0x10000) {
            // Two units and the ending zero must fit: with length 3 a room of 5 is refused and 6
            // is enough.
            if (length + 2 >= room) return -1;
            value -= 0x10000;
            units[length++] = static_cast<wchar_t>(0xD800 + (value >> 10));
            units[length++] = static_cast<wchar_t>(0xDC00 + (value & 0x3FF));
        } else {
            if (length + 1 >= room) return -1;
            units[length++] = static_cast<wchar_t>(value);
        }
    }
    if (length >= room) return -1;
    units[length] = 0;
    return length;
}

int utf16_to_utf8(const wchar_t* units, int count, char* text, int room) {
    int length = 0;
    for (int place = 0; place < count; ++place) {
        // Masked because a wchar_t may be wider than 16 bits or signed, and the surrogate tests
        // compare values up to 0xFFFF.
        unsigned value = static_cast<unsigned>(units[place]) & 0xFFFF;
        if (is_high_surrogate(value) && place + 1 < count &&
            is_low_surrogate(static_cast<unsigned>(units[place + 1]) & 0xFFFF)) {
            // D834 and DD1E give 0x10000 + 0xD000 + 0x11E, which is 0x1D11E.
            value = 0x10000 + ((value - 0xD800) << 10) + ((static_cast<unsigned>(units[place + 1]) & 0xFFFF) - 0xDC00);
            ++place;
        }
        char bytes[4];
        const int size = put_utf8(value, bytes);
        if (length + size >= room) return -1;
        for (int byte = 0; byte < size; ++byte) text[length++] = bytes[byte];
    }
    // Matters when count is 0 and there is no room at all; after any character the check in the
    // loop has kept a place for the zero.
    if (length >= room) return -1;
    text[length] = '\0';
    return length;
}
