#include "sevenbit_core.h"

#include <array>

namespace {

constexpr int CR = 0x0D;
constexpr int LF = 0x0A;
constexpr unsigned char TAB = 0x09;
constexpr unsigned char PERIOD = 0x2E;

// The byte that stands for each input byte outside a CR LF pair.
constexpr std::array<unsigned char, 256> SEVEN_BIT = [] {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const auto low = static_cast<unsigned char>(byte & 0x7F);
        const bool printable = low >= 0x20 && low <= 0x7E;
        table[byte] = printable || low == TAB ? low : PERIOD;
    }
    return table;
}();

} // namespace

void filter_seven_bit(ByteStream input, ByteStream output) {
    int byte = read_byte(input);
    while (byte != END_OF_INPUT) {
        if (byte == CR) {
            byte = read_byte(input);
            if (byte == LF) {
                if (write_byte(output, CR) < 0 || write_byte(output, LF) < 0) return;
                byte = read_byte(input);
            } else if (write_byte(output, PERIOD) < 0) {
                return;
            }
            // The byte after a lone CR has not been written yet; it may be a CR too.
            continue;
        }
        if (write_byte(output, SEVEN_BIT[byte]) < 0) return;
        byte = read_byte(input);
    }
}
