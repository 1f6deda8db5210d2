#include "prgtrim_core.h"

#include <cstring>

namespace {

constexpr unsigned char LF = 0x0A;
constexpr unsigned char NUL = 0x00;
constexpr unsigned char COMMENT_MARK = '*';

// Where the stripper stands in the current line: among its leading blanks,
// writing a code line, or passing over a line that writes nothing more (a
// comment line, or the rest of a line after a NUL).
enum class Line { START, CODE, SKIP };

const unsigned char* find(const unsigned char* from, const unsigned char* to, unsigned char wanted) {
    return static_cast<const unsigned char*>(std::memchr(from, wanted, static_cast<std::size_t>(to - from)));
}

// Most code lines are short: one of up to SHORT_LINE bytes is moved as a
// block of that fixed size, which the slack after what the input holds
// allows, into a room that has space for the whole block; the bytes past
// the line are overwritten by the next. A copy of a size known here costs
// no branch on the line's length.
constexpr std::size_t SHORT_LINE = 32;
static_assert(HELD_SLACK >= SHORT_LINE);

int write_line(ByteWriter& out, const unsigned char* from, const unsigned char* to) {
    const auto count = static_cast<std::size_t>(to - from);
    if (count <= SHORT_LINE && room(out).size() > SHORT_LINE) {
        std::memcpy(out.next, from, SHORT_LINE);
        out.next += count;
        return 0;
    }
    return write_bytes(out, from, to);
}

// A line is judged by its first non-blank byte as soon as that is read, and
// a code line is written while it is read, so no line is ever held and its
// length does not matter. The bytes the input holds are taken a run at a
// time: blanks, then everything up to the LF. Stops early only when the
// output refuses bytes.
void strip(ByteReader& in, ByteWriter& out) {
    Line line = Line::START;
    while (fill(in)) {
        const unsigned char* next = held(in).data();
        const unsigned char* const end = next + held(in).size();
        // NUL bytes are rare: one search of the whole buffer spares one per line.
        const bool any_nul = find(next, end, NUL) != nullptr;
        while (next < end) {
            if (line == Line::START) {
                next = skip_blanks(next, end);
                if (next == end) break;
                line = *next == COMMENT_MARK || *next == NUL ? Line::SKIP : Line::CODE;
            }
            const unsigned char* const line_feed = find(next, end, LF);
            const unsigned char* const stop = line_feed != nullptr ? line_feed + 1 : end;
            if (line == Line::CODE) {
                // A NUL ends what is written of the line, its LF included.
                const unsigned char* const nul = any_nul ? find(next, stop, NUL) : nullptr;
                if (write_line(out, next, nul != nullptr ? nul : stop) < 0) return;
                if (nul != nullptr) line = Line::SKIP;
            }
            if (line_feed != nullptr) line = Line::START;
            next = stop;
        }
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
