#include "prgtally_core.h"

#include <cstring>

namespace {

constexpr unsigned char LF = 0x0A;
constexpr unsigned char COMMENT_MARK = '*';

// Two states: at a line's start, while only blanks have come, and inside the
// line, where nothing matters but the LF that ends it. A line is known to be
// a comment at its first non-blank byte and counted as one at its LF. The
// bytes the input holds are taken a run at a time: blanks at a line's start,
// then everything up to the LF. The reader comes and goes by value so that
// it lives in registers.
LineTally tally(ByteReader& reader) {
    ByteReader in = reader;
    LineTally counts{0, 0};
    bool at_line_start = true;
    bool comment = false;
    for (;;) {
        // Asks the host for the next buffer, and takes nothing from it yet.
        if (read_byte(in) == END_OF_INPUT) break;
        unread_byte(in);

        const unsigned char* next = in.end + in.index;
        while (next < in.end) {
            if (at_line_start) {
                next = skip_blanks(next, in.end);
                if (next == in.end) break;
                at_line_start = false;
                comment = *next == COMMENT_MARK;
            }
            const void* line_end = std::memchr(next, LF, static_cast<size_t>(in.end - next));
            if (line_end == nullptr) {
                next = in.end;
                break;
            }
            next = static_cast<const unsigned char*>(line_end) + 1;
            ++counts.total_lines;
            counts.comment_lines += comment;
            at_line_start = true;
        }
        take_bytes(in, static_cast<int>(next - (in.end + in.index)));
    }
    reader = in;
    return counts;
}

} // namespace

LineTally tally_lines(ByteStream input) {
    ByteReader reader = begin_reading(input);
    const LineTally counts = tally(reader);
    end_reading(reader);
    return counts;
}

void write_tally_report(const LineTally& tally) {
    const std::uint64_t program_lines = tally.total_lines - tally.comment_lines;
    if (program_lines == 0) {
        console_text("errno=");
        console_text("32");
        console_text("  *Divide by Zero*\n");
        end_process(STATUS_ARITHMETIC_ERROR);
    }
    // The ratio is the single-precision quotient of the counts, each first
    // rounded to single precision, as the report has always shown it.
    const float ratio = static_cast<float>(tally.comment_lines) / static_cast<float>(program_lines);
    console_text("\n");
    console_format("There were  : %6.0f comment lines\n", tally.comment_lines);
    console_format("            : %6.0f program lines\n", program_lines);
    console_format("            : %6.0f total   lines\n", tally.total_lines);
    console_text("\n");
    console_format("The ratio of comment to code lines is %.3f : 1\n", static_cast<double>(ratio));
}
