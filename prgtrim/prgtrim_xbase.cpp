// prgtrim -x: trimming that keeps an xBase program's meaning. The engine
// says how each line is written; this writes it, as it is read.
#include "prgtrim_core.h"
#include "xbase_lines.h"


namespace {

using namespace xbase;

struct Trimmer {
    ByteWriter* out;
    bool refused; // the output refused bytes: nothing more is written
    bool cut;     // the line in hand was cut: its line end is still to come
};

// The slack follows every run's source: the held bytes, the line hold and
// the line ends alike.
void write(Trimmer& t, const unsigned char* from, const unsigned char* to) {
    if (!t.refused && write_run(*t.out, from, to) < 0) t.refused = true;
}

void write(Trimmer& t, unsigned char byte) {
    if (!t.refused && write_byte(*t.out, byte) < 0) t.refused = true;
}

// A line that is not cut goes out with its line end in one step; a dropped
// line leaves its line end, so every later line keeps its number.
void take_head(Trimmer& t, const Head& head) {
    t.cut = head.line_end == 0;
    const unsigned char* const line_end = head.end + head.line_end;
    switch (head.writing) {
    case Writing::RAW: write(t, head.begin, line_end); return;
    case Writing::DROPPED: write(t, head.end, line_end); return;
    case Writing::BLANK:
    case Writing::TRIMMED:
        // A CR is never trimmed away; a continuation line keeps one blank.
        for (std::size_t n = head.leading.carriage_returns; n > 0; --n) write(t, '\r');
        if (head.writing == Writing::BLANK) {
            write(t, head.end, line_end);
            return;
        }
        if (head.continuation && head.leading.last_blank != 0) write(t, head.leading.last_blank);
        write(t, head.text, line_end);
        return;
    }
}

// The usual line, in one move; unused where lines are not told apart by
// masks.
[[maybe_unused]] void take_line(Trimmer& t, Count, std::size_t carriage_returns, const unsigned char* from,
                                const unsigned char* to) {
    for (std::size_t n = carriage_returns; n > 0; --n) write(t, '\r');
    write(t, from, to);
}

// Only a line that is written is ever cut.
void take_more(Trimmer& t, const unsigned char* from, const unsigned char* to) { write(t, from, to); }

void take_end(Trimmer& t, Count, bool line_feed, bool carriage_return) {
    if (!t.cut) return;
    if (carriage_return) write(t, '\r');
    if (line_feed) write(t, '\n');
}

} // namespace

void strip_xbase(ByteStream input, ByteStream output) {
    static Engine engine;
    static LineHold hold;
    engine = ENGINE_START;
    ByteReader in = begin_reading(input);
    ByteWriter out = begin_writing(output);
    Trimmer trimmer{&out, false, false};
    read_lines(in, engine, hold, trimmer);
    end_reading(in);
    end_writing(out);
}
