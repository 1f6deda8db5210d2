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

// Writes the bytes [from, to) to out, a run at a time into its room; an output
// without room (the console, an existing file) takes them one by one.
// Returns false when out refuses them.
bool write_run(ByteWriter& out, const unsigned char* from, const unsigned char* to) {
    while (from < to) {
        const int room = -out.index;
        if (room == 0) {
            if (write_byte(out, *from++) < 0) return false;
            continue;
        }
        const int count = to - from < room ? static_cast<int>(to - from) : room;
        std::memcpy(out.end + out.index, from, static_cast<size_t>(count));
        from += count;
        if (put_bytes(out, count) < 0) return false;
    }
    return true;
}

// A line is judged by its first non-blank byte as soon as that is read, and
// a code line is written while it is read, so no line is ever held and its
// length does not matter. The bytes the input holds are taken a run at a
// time: blanks, then everything up to the LF. The reader comes and goes by
// value so that it lives in registers.
ByteReader strip(ByteReader in, ByteWriter& out) {
    Line line = Line::START;
    for (;;) {
        // Asks the host for the next buffer, and takes nothing from it yet.
        if (read_byte(in) == END_OF_INPUT) return in;
        unread_byte(in);

        const unsigned char* next = in.end + in.index;
        // NUL bytes are rare: one search of the whole buffer spares one per line.
        const bool any_nul = std::memchr(next, NUL, static_cast<size_t>(in.end - next)) != nullptr;
        while (next < in.end) {
            if (line == Line::START) {
                next = skip_blanks(next, in.end);
                if (next == in.end) break;
                line = *next == COMMENT_MARK || *next == NUL ? Line::SKIP : Line::CODE;
            }
            const auto* line_feed = static_cast<const unsigned char*>(std::memchr(next, LF, static_cast<size_t>(in.end - next)));
            const unsigned char* stop = line_feed != nullptr ? line_feed + 1 : in.end;
            if (line == Line::CODE) {
                // A NUL ends what is written of the line, its LF included.
                const auto* nul =
                    any_nul ? static_cast<const unsigned char*>(std::memchr(next, NUL, static_cast<size_t>(stop - next)))
                            : nullptr;
                if (!write_run(out, next, nul != nullptr ? nul : stop)) return in;
                if (nul != nullptr) {
                    line = Line::SKIP;
                    next = nul + 1;
                    continue;
                }
            }
            next = stop;
            if (line_feed != nullptr) line = Line::START;
        }
        take_bytes(in, static_cast<int>(next - (in.end + in.index)));
    }
}

} // namespace

void strip_comments_and_indent(ByteStream input, ByteStream output) {
    ByteWriter out = begin_writing(output);
    end_reading(strip(begin_reading(input), out));
    end_writing(out);
}
