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

// The bytes held are taken this many at a time, a bit for each in a word;
// a word with no mark past place counts WHOLE_BUFFER zeros.
constexpr int WHOLE_BUFFER = MARK_GROUP;

// The same for a piece of a whole buffer, which is never longer than
// SHORT_RUN: only a room too short for it goes the long way.
int write_piece(ByteWriter& out, const unsigned char* from, std::size_t count) {
    static_assert(SHORT_RUN >= WHOLE_BUFFER);
    if (count < room(out).size()) {
        std::memcpy(out.next, from, SHORT_RUN);
        out.next += count;
        return 0;
    }
    return write_bytes(out, from, from + count);
}

// The place of the first mark of word at or after place (below
// WHOLE_BUFFER), or WHOLE_BUFFER when there is none, with no branch that
// the lengths of lines could make hard to foresee.
unsigned next_mark(std::uint64_t word, unsigned place) {
    return static_cast<unsigned>(std::countr_zero(word >> place << place));
}

// Writes the bytes [first, stop) of a whole buffer when code, or nothing.
// Every piece is copied and a skipped one counts none of its bytes: whether
// a line is a comment is the data's to decide, and a branch on it would be
// mispredicted as often as comments come and go.
int write_kept(ByteWriter& out, const unsigned char* bytes, unsigned first, unsigned stop, bool code) {
    return write_piece(out, bytes + first, (stop - first) & -static_cast<unsigned>(code));
}

// The end of a whole buffer from place, where no LF is left: its blanks
// passed if its line has not begun, then written unless a comment.
int strip_buffer_end(const unsigned char* bytes, std::uint64_t non_blanks, unsigned place, ByteWriter& out,
                     Line& line) {
    if (line == Line::START) {
        place = next_mark(non_blanks, place);
        if (place == WHOLE_BUFFER) return 0;
        line = bytes[place] == COMMENT_MARK ? Line::SKIP : Line::CODE;
    }
    return write_kept(out, bytes, place, WHOLE_BUFFER, line == Line::CODE);
}

// A whole buffer with no NUL, the usual case: its line feeds and first
// non-blank bytes are found for all its lines at once, and each line costs
// two bit searches and a copy, a comment line too. line is the state the
// buffer starts in and comes back as the state it ends in. Stops early only
// when the output refuses bytes.
int strip_whole_buffer(const unsigned char* bytes, ByteWriter& out, Line& line) {
    const std::uint64_t non_blanks = ~marks<' ', '\t'>(bytes);
    std::uint64_t line_feeds = marks<LF>(bytes);
    unsigned place = 0;
    // Each LF left ends a piece; only the first may go on with a line begun
    // before the buffer. A line that begins here begins at the latest at
    // its LF, which is no blank.
    for (; line_feeds != 0; line_feeds &= line_feeds - 1) {
        const auto line_feed = static_cast<unsigned>(std::countr_zero(line_feeds));
        const bool starting = line == Line::START;
        const unsigned first = starting ? next_mark(non_blanks, place) : place;
        const bool code = starting ? bytes[first] != COMMENT_MARK : line == Line::CODE;
        if (write_kept(out, bytes, first, line_feed + 1, code) < 0) return -1;
        line = Line::START;
        place = line_feed + 1;
    }
    return place < WHOLE_BUFFER ? strip_buffer_end(bytes, non_blanks, place, out, line) : 0;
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
            if (write_run(out, next, nul) < 0) return -1;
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
            const int stripped = any_marked<NUL>(next) ? strip_run(next, next + WHOLE_BUFFER, out, line)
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
