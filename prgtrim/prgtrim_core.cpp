#include "prgtrim_core.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char LF = 0x0A;
constexpr unsigned char NUL = 0x00;
constexpr unsigned char COMMENT_MARK = '*';

// Where the stripper stands in the current line: among its leading blanks,
// writing a code line, or passing over a line that writes nothing more (a
// comment line, or the rest of a line after a NUL).
enum class Line { START, CODE, SKIP };

// Most code lines are short: one of up to SHORT_LINE bytes that fits the
// room is moved as a block of that fixed size, which the slack after what
// the input holds and after the room allows; the bytes past the line mean
// nothing and are overwritten by the next. A copy of a size known here
// costs no branch on the line's length.
constexpr std::size_t SHORT_LINE = 64;
static_assert(HELD_SLACK >= SHORT_LINE && ROOM_SLACK >= SHORT_LINE);

int write_line(ByteWriter& out, const unsigned char* from, const unsigned char* to) {
    const auto count = static_cast<std::size_t>(to - from);
    if (count <= SHORT_LINE && count < room(out).size()) {
        std::memcpy(out.next, from, SHORT_LINE);
        out.next += count;
        return 0;
    }
    return write_bytes(out, from, to);
}

// The marks of a whole buffer: its line feeds, and the bytes that are not
// blanks, a bit for each byte.
constexpr int WHOLE_BUFFER = 128; // the bytes held are taken this many at a time

struct BufferMarks {
    std::uint64_t line_feeds[2];
    std::uint64_t non_blanks[2];
};

// The place of the first mark at or after place (below WHOLE_BUFFER), or
// WHOLE_BUFFER. Both words are looked at and the answer picked, with no
// branch that the lengths of lines could make hard to foresee.
int next_mark(const std::uint64_t (&words)[2], int place) {
    const bool in_low_word = place < 64;
    const int shift = place & 63;
    const std::uint64_t low = in_low_word ? words[0] >> shift : 0;
    const std::uint64_t high = in_low_word ? words[1] : words[1] >> shift;
    // The top bit spares countr_zero its test for zero; it is looked at
    // only where no lower bit is set, and then the word's answer is not used.
    constexpr std::uint64_t TOP = std::uint64_t{1} << 63;
    const int from_low = place + std::countr_zero(low | TOP);
    const int from_high = (in_low_word ? 64 : place) + std::countr_zero(high | TOP);
    return low != 0 ? from_low : high != 0 ? from_high : WHOLE_BUFFER;
}

bool holds_a_nul(const unsigned char* bytes) {
    Lanes any{};
    for (int group = 0; group < WHOLE_BUFFER / LANES; ++group) any |= load_lanes(bytes + LANES * group) == 0;
    return lane_mask(any) != 0;
}

// A whole buffer with no NUL, the usual case: its line feeds and first
// non-blank bytes are found for all its lines at once, and each line costs
// two bit searches and a copy. line is the state the buffer starts in and
// comes back as the state it ends in. Stops early only when the output
// refuses bytes.
int strip_whole_buffer(const unsigned char* bytes, ByteWriter& out, Line& line) {
    const BufferMarks m{{marks<LF>(bytes), marks<LF>(bytes + 64)},
                        {~marks<' ', '\t'>(bytes), ~marks<' ', '\t'>(bytes + 64)}};
    int place = 0;
    while (place < WHOLE_BUFFER) {
        if (line == Line::START) {
            place = next_mark(m.non_blanks, place);
            if (place == WHOLE_BUFFER) break;
            line = bytes[place] == COMMENT_MARK ? Line::SKIP : Line::CODE;
        }
        const int line_feed = next_mark(m.line_feeds, place);
        const int stop = line_feed < WHOLE_BUFFER ? line_feed + 1 : WHOLE_BUFFER;
        if (line == Line::CODE && write_line(out, bytes + place, bytes + stop) < 0) return -1;
        if (line_feed < WHOLE_BUFFER) line = Line::START;
        place = stop;
    }
    return 0;
}

// The bytes [next, end) the slow way, for a run with a NUL or shorter than
// a whole buffer: blanks, then everything up to the LF. line is the state
// the run starts in and comes back as the state it ends in.
int strip_run(const unsigned char* next, const unsigned char* const end, ByteWriter& out, Line& line) {
    // NUL bytes are rare: one search of the whole run spares one per line.
    const bool any_nul = find_any<NUL>(next, end) != end;
    while (next < end) {
        if (line == Line::START) {
            next = skip_blanks(next, end);
            if (next == end) break;
            line = *next == COMMENT_MARK || *next == NUL ? Line::SKIP : Line::CODE;
        }
        const unsigned char* const line_feed = find_any<LF>(next, end);
        const unsigned char* const stop = line_feed != end ? line_feed + 1 : end;
        if (line == Line::CODE) {
            // A NUL ends what is written of the line, its LF included.
            const unsigned char* const nul = any_nul ? find_any<NUL>(next, stop) : stop;
            if (write_line(out, next, nul) < 0) return -1;
            if (nul != stop) line = Line::SKIP;
        }
        if (line_feed != end) line = Line::START;
        next = stop;
    }
    return 0;
}

// A line is judged by its first non-blank byte as soon as that is read, and
// a code line is written while it is read, so no line is ever held and its
// length does not matter. The bytes the input holds are taken a whole
// buffer at a time, each the fast way unless it holds a NUL. Stops early
// only when the output refuses bytes.
void strip(ByteReader& in, ByteWriter& out) {
    Line line = Line::START;
    while (fill(in)) {
        const unsigned char* next = held(in).data();
        const unsigned char* const end = next + held(in).size();
        for (; end - next >= WHOLE_BUFFER; next += WHOLE_BUFFER) {
            const int stripped = holds_a_nul(next) ? strip_run(next, next + WHOLE_BUFFER, out, line)
                                                   : strip_whole_buffer(next, out, line);
            if (stripped < 0) return;
        }
        if (strip_run(next, end, out, line) < 0) return;
        take(in, held(in).size());
    }
}

} // namespace

void strip_comments_and_indent(ByteStream input, ByteStream output) {
    ByteReader in = begin_reading(input);
    ByteWriter out = begin_writing(output);
    strip(in, out);
    end_reading(in);
    end_writing(out);
}
