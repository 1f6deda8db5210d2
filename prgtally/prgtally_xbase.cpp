// prgtally -x: the lines of an xBase program that hold no code are comment
// lines, whatever comment form they use, and lines of blanks alone are
// counted apart. The engine says how each line counts; this adds them up.
#include "prgtally_core.h"
#include "xbase_lines.h"

namespace {

using namespace xbase;

struct Tally {
    bool refused; // never set: a tally writes nothing
    LineTally counts;
};

void take_head(Tally&, const Head&) {}
void take_more(Tally&, const unsigned char*, const unsigned char*) {}

// A last line without LF is counted in none of the counts.
void take_end(Tally& t, Count count, bool line_feed, bool) {
    if (!line_feed) return;
    ++t.counts.total_lines;
    if (count == Count::BLANK) ++t.counts.blank_lines;
    if (count == Count::COMMENT) ++t.counts.comment_lines;
}

// Counted with no branch on the kind of line; unused where lines are not
// told apart by masks.
[[maybe_unused]] void take_line(Tally& t, Count count, std::size_t, const unsigned char*, const unsigned char*) {
    ++t.counts.total_lines;
    t.counts.blank_lines += count == Count::BLANK ? 1 : 0;
    t.counts.comment_lines += count == Count::COMMENT ? 1 : 0;
}

} // namespace

LineTally tally_xbase_lines(ByteStream input) {
    static Engine engine;
    static LineHold hold;
    engine = ENGINE_START;
    Tally tally{false, LineTally{0, 0, 0}};
    ByteReader in = begin_reading(input);
    read_lines(in, engine, hold, tally);
    end_reading(in);
    return tally.counts;
}
