#include "sevenbit_core.h"

#include <cstring>

namespace {

constexpr unsigned char CR = 0x0D;
constexpr unsigned char LF = 0x0A;
constexpr unsigned char TAB = 0x09;
constexpr unsigned char PERIOD = 0x2E;

// The filter's rule seen from one byte: bit 7 is cleared, and the result
// stays when it is printable or a TAB, or when the byte is a CR with a LF
// after it or a LF with a CR before it; otherwise it becomes a period. This is
// the same as reading a CR's successor to decide it, since a CR that does
// not pass is never followed by a LF.
constexpr unsigned char filtered(unsigned char previous, unsigned char byte, unsigned char next) {
    const auto low = static_cast<unsigned char>(byte & 0x7F);
    const bool printable = static_cast<unsigned char>(low - 0x20) < 0x7F - 0x20;
    const bool pair = ((byte == CR) && (next == LF)) || ((byte == LF) && (previous == CR));
    return printable || low == TAB || pair ? low : PERIOD;
}

// The same rule for 32 bytes at once, in the compiler's portable vector type:
// comparisons give all-ones lanes where they hold. Where the processor has
// no vectors this wide, the compiler splits each operation.
constexpr int LANES = 32;
using Lanes = unsigned char __attribute__((vector_size(LANES)));

[[gnu::always_inline]] inline void filter_lanes(const unsigned char* in, unsigned char* out) {
    Lanes previous, byte, next;
    std::memcpy(&previous, in - 1, sizeof previous);
    std::memcpy(&byte, in, sizeof byte);
    std::memcpy(&next, in + 1, sizeof next);
    const Lanes low = byte & 0x7F;
    const auto keep = ((low - 0x20) < 0x7F - 0x20) | (low == TAB) | ((byte == CR) & (next == LF)) |
                      ((byte == LF) & (previous == CR));
    Lanes kept;
    std::memcpy(&kept, &keep, sizeof kept);
    const Lanes result = (kept & low) | (~kept & PERIOD);
    std::memcpy(out, &result, sizeof result);
}

// Filters count bytes from the reader's buffer into the writer's room; after
// is the byte that follows them, or 0 when none is read yet (and then the
// last of them is no CR). The inner bytes go 32 at a time, the last group
// overlapping the one before it.
// WINDOW_VERSIONS, from the build, asks for a version of this function for
// each kind of vector unit the processor family offers, chosen when the
// program starts (empty where there is only one kind).
WINDOW_VERSIONS void filter_window(const unsigned char* in, unsigned char* out, int count, unsigned char previous,
                                   unsigned char after) {
    out[0] = filtered(previous, in[0], count > 1 ? in[1] : after);
    if (count > 1) out[count - 1] = filtered(in[count - 2], in[count - 1], after);
    const int inner_end = count - 1;
    if (inner_end - 1 < LANES) {
        for (int place = 1; place < inner_end; ++place) out[place] = filtered(in[place - 1], in[place], in[place + 1]);
        return;
    }
    for (int place = 1; place < inner_end - LANES; place += LANES) filter_lanes(in + place, out + place);
    filter_lanes(in + inner_end - LANES, out + inner_end - LANES);
}

// Runs until the input ends or the output refuses a byte. Most bytes go a
// window at a time straight from the input's buffer into the output's; a CR
// at the end of the input's buffer, whose successor is not read yet, goes
// through read_byte and write_byte. The reader comes and goes by value so
// that it lives in registers.
ByteReader filter(ByteReader in, ByteWriter& out) {
    unsigned char previous = 0;
    for (;;) {
        if (in.index == 0) {
            // Asks the host for the next buffer, and takes nothing from it yet.
            if (read_byte(in) == END_OF_INPUT) return in;
            unread_byte(in);
        }
        const int available = -in.index;
        const int held = available - (in.end[-1] == CR ? 1 : 0);
        const int room = -out.index;
        const int count = held < room ? held : room;
        if (count > 0) {
            const unsigned char after = count < available ? in.end[in.index + count] : 0;
            filter_window(in.end + in.index, out.end + out.index, count, previous, after);
            previous = in.end[in.index + count - 1];
            take_bytes(in, count);
            if (put_bytes(out, count) < 0) return in;
            continue;
        }
        if (room == 0 && held > 0) {
            // An output that takes its bytes one at a time (the console, an
            // existing file) gets the held bytes one by one, without a window.
            const unsigned char* next = in.end + in.index;
            const unsigned char* last = next + held;
            for (; next < last; ++next) {
                if (write_byte(out, filtered(previous, *next, next + 1 < in.end ? next[1] : 0)) < 0) return in;
                previous = *next;
            }
            take_bytes(in, held);
            continue;
        }

        const int byte = read_byte(in);
        if (byte != CR) {
            if (write_byte(out, filtered(previous, static_cast<unsigned char>(byte), 0)) < 0) return in;
            previous = static_cast<unsigned char>(byte);
            continue;
        }
        const int next = read_byte(in);
        if (next == LF) {
            if (write_byte(out, CR) < 0 || write_byte(out, LF) < 0) return in;
            previous = LF;
            continue;
        }
        if (write_byte(out, PERIOD) < 0) return in;
        previous = CR;
        if (next == END_OF_INPUT) return in;
        // The byte after a lone CR is decided on its own, and may be a CR too:
        // it goes back to the reader, whose buffer still holds it.
        unread_byte(in);
    }
}

} // namespace

void filter_seven_bit(ByteStream input, ByteStream output) {
    ByteWriter out = begin_writing(output);
    end_reading(filter(begin_reading(input), out));
    end_writing(out);
}
