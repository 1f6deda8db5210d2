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

// The same rule for the target's LANES bytes at once, in the compiler's
// vector type, which every host's compiler maps onto what its processor
// has: comparisons give all-ones lanes where they hold.

inline void filter_lanes(const unsigned char* in, unsigned char* out) {
    const Lanes previous = load_lanes(in - 1);
    const Lanes byte = load_lanes(in);
    const Lanes next = load_lanes(in + 1);
    const Lanes low = byte & 0x7F;
    // Printable is 0x20 to 0x7E: one past the low bits, as a signed byte,
    // that is above 0x20 (0x7F + 1 wraps to the most negative value).
    const auto printable = reinterpret_cast<SignedLanes>(low + 1) > 0x20;
    const auto keep = reinterpret_cast<Lanes>(printable) | (low == TAB) | ((byte == CR) & (next == LF)) |
                      ((byte == LF) & (previous == CR));
    const Lanes result = low ^ ((low ^ PERIOD) & ~keep);
    std::memcpy(out, &result, sizeof result);
}

// Filters count bytes of in into out. previous is the byte before them,
// after the byte that follows them; only a CR at the end looks at it. The
// inner bytes go LANES at a time, the last group overlapping the one
// before it.
[[gnu::always_inline]] inline void filter_run(const unsigned char* in, unsigned char* out, std::size_t count,
                                              unsigned char previous, unsigned char after) {
    out[0] = filtered(previous, in[0], count > 1 ? in[1] : after);
    if (count == 1) return;
    out[count - 1] = filtered(in[count - 2], in[count - 1], after);
    const std::size_t inner_end = count - 1;
    if (inner_end - 1 < LANES) {
        for (std::size_t place = 1; place < inner_end; ++place) {
            out[place] = filtered(in[place - 1], in[place], in[place + 1]);
        }
        return;
    }
    for (std::size_t place = 1; place < inner_end - LANES; place += LANES) filter_lanes(in + place, out + place);
    filter_lanes(in + inner_end - LANES, out + inner_end - LANES);
}

// Filters the input's bytes a run at a time from its buffer into the
// output's room. A CR that ends what the input holds waits for the next
// bytes, which say whether it starts a pair; previous is the byte before
// the bytes held. Stops early only when the output refuses bytes.
void filter(ByteReader& in, ByteWriter& out) {
    unsigned char previous = 0;
    bool waiting_cr = false;
    while (fill(in)) {
        if (waiting_cr) {
            if (write_byte(out, held(in)[0] == LF ? CR : PERIOD) < 0) return;
            waiting_cr = false;
        }
        while (!held(in).empty()) {
            const std::span<const unsigned char> bytes = held(in);
            const std::span<unsigned char> space = room(out);
            if (space.empty()) return;
            std::size_t count = bytes.size() < space.size() ? bytes.size() : space.size();
            const bool last_is_open_cr = count == bytes.size() && bytes[count - 1] == CR;
            if (last_is_open_cr && --count == 0) {
                take(in, 1);
                previous = CR;
                waiting_cr = true;
                break;
            }
            const unsigned char after = count < bytes.size() ? bytes[count] : 0;
            filter_run(bytes.data(), space.data(), count, previous, after);
            previous = bytes[count - 1];
            take(in, count);
            if (put(out, count) < 0) return;
        }
    }
    if (waiting_cr) (void)write_byte(out, PERIOD);
}

} // namespace

void filter_seven_bit(ByteStream input, ByteStream output) {
    ByteReader in = begin_reading(input);
    ByteWriter out = begin_writing(output);
    filter(in, out);
    end_reading(in);
    end_writing(out);
}
