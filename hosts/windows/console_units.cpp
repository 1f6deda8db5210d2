/*
 * Turns blocks of bytes into UTF-16 units, giving a byte that belongs to no UTF-8 character its
 * unit from the caller's table. Bytes that an earlier call left in carry are settled first, joined
 * with the start of the new block, and the rest of the block follows. One carry therefore has to
 * go with one stream, its blocks in order.
 */
#include "console_units.h"
#include "utf.h"

namespace {

int put_value(unsigned value, wchar_t* units) {
    if (value < 0x10000) {
        units[0] = static_cast<wchar_t>(value);
        return 1;
    }
    value -= 0x10000;
    // U+1D11E leaves 0xD11E, whose upper bits 0x34 give 0xD834 and whose lower ten bits 0x11E give
    // 0xDD1E.
    units[0] = static_cast<wchar_t>(0xD800 + (value >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + (value & 0x3FF));
    return 2;
}

} // namespace

int console_units(const unsigned char* bytes, int count, bool final, Utf8Carry& carry,
                  const wchar_t (&strays)[256], wchar_t* units) {
    int length = 0;
    int place = 0;
    // A character begun in the previous block ends in this one, or proves
    // not to be one, in which case its first byte stands alone.
    while (carry.count > 0) {
        unsigned char joined[8];
        int size = 0;
        for (int index = 0; index < carry.count; ++index) joined[size++] = carry.bytes[index];
        for (int index = place; index < count && size < 4; ++index) joined[size++] = bytes[index];
        unsigned value;
        const int taken = next_utf8(joined, size, &value);
        if (taken > 0) {
            length += put_value(value, units + length);
            // The carried bytes were passed over in an earlier call: with E2 82 carried and AC
            // joined, taken is 3 and place moves by 1.
            place += taken - carry.count;
            carry.count = 0;
        } else if (taken == 0 && !final) {
            for (int index = carry.count; index < size; ++index) carry.bytes[carry.count++] = joined[index];
            return length;
        } else {
            units[length++] = strays[carry.bytes[0]];
            for (int index = 1; index < carry.count; ++index) carry.bytes[index - 1] = carry.bytes[index];
            --carry.count;
        }
    }
    while (place < count) {
        unsigned value;
        const int taken = next_utf8(bytes + place, count - place, &value);
        if (taken > 0) {
            length += put_value(value, units + length);
            place += taken;
        } else if (taken == 0 && !final) {
            while (place < count) carry.bytes[carry.count++] = bytes[place++];
        } else {
            units[length++] = strays[bytes[place++]];
        }
    }
    return length;
}
