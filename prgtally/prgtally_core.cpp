#include "prgtally_core.h"

#include <bit>
#include <cstring>

namespace {

constexpr unsigned char LF = 0x0A;
constexpr unsigned char COMMENT_MARK = '*';

// How many of the bytes [from, to) are LF. LANES lanes at a time, each lane
// counting its own matches, at most one per group; the lanes of a run of
// groups are then summed.
std::uint64_t count_line_feeds(const unsigned char* from, const unsigned char* to) {
    std::uint64_t count = 0;
    while (to - from >= LANES) {
        Lanes matches{};
        // A lane counts to 255 at most, so a run has at most 255 groups.
        for (int group = 0; group < 255 && to - from >= LANES; ++group, from += LANES) {
            matches -= load_lanes(from) == LF; // a match is all ones, that is minus one
        }
        unsigned sum = 0;
        for (int lane = 0; lane < LANES; ++lane) sum += matches[lane];
        count += sum;
    }
    for (; from < to; ++from) count += *from == LF;
    return count;
}

// Every LF ends a line, so the total is a count of LF bytes. A comment line
// is found from its star: a '*' with only blanks between it and the start of
// its line, and it counts once its LF has come. Stars are rare next to line
// ends, so the input is searched for them rather than visited line by line.
// Two facts carry from one buffer to the next: whether only blanks have come
// since the last line start, and whether a comment line is still open.
LineTally tally(ByteReader& in) {
    LineTally counts{0, 0, 0};
    bool at_line_start = true;
    bool in_comment = false;
    while (fill(in)) {
        const unsigned char* const begin = held(in).data();
        const unsigned char* const end = begin + held(in).size();
        counts.total_lines += count_line_feeds(begin, end);
        const unsigned char* next = begin;
        for (;;) {
            if (in_comment) {
                const unsigned char* line_end = find_any<LF>(next, end);
                if (line_end == end) break;
                ++counts.comment_lines;
                in_comment = false;
                next = line_end + 1;
            }
            const unsigned char* star = find_any<COMMENT_MARK>(next, end);
            if (star == end) break;
            // Back over the blanks before it: a line start there makes it a comment.
            const unsigned char* before = star;
            while (before > begin && is_blank(before[-1])) --before;
            in_comment = before == begin ? at_line_start : before[-1] == LF;
            next = star + 1;
        }
        // What the next buffer starts with: only blanks since a line start, or not.
        const unsigned char* last = end;
        while (last > begin && is_blank(last[-1])) --last;
        if (last > begin) at_line_start = last[-1] == LF;
        take(in, held(in).size());
    }
    return counts;
}

// The exact quotient of two counts, rounded once to the nearest
// single-precision value (a tie to the even one). Worked in whole numbers,
// so that no floating-point unit's extra precision or double rounding can
// change a digit: the quotient's first 25 bits, then whether anything is
// left beyond them.
float single_precision_quotient(std::uint64_t dividend, std::uint64_t divisor) {
    constexpr int KEPT = 24;
    constexpr int WANTED = KEPT + 1; // and the bit that decides the rounding
    if (dividend == 0) return 0.0f;
    const std::uint64_t whole = dividend / divisor;
    std::uint64_t rest = dividend % divisor;
    // The next bit of the fraction rest / divisor, without overflow.
    auto next_bit = [&rest, divisor]() {
        const bool bit = rest >= divisor - rest;
        rest = bit ? rest - (divisor - rest) : rest + rest;
        return static_cast<std::uint64_t>(bit);
    };
    int exponent = 0; // of the first bit
    int got = 0;
    std::uint64_t bits = 0;
    bool beyond = false;
    if (whole != 0) {
        const int length = std::bit_width(whole);
        exponent = length - 1;
        got = length < WANTED ? length : WANTED;
        bits = whole >> (length - got);
        beyond = (whole & ((std::uint64_t{1} << (length - got)) - 1)) != 0;
    } else {
        while (next_bit() == 0) --exponent;
        --exponent;
        bits = 1;
        got = 1;
    }
    for (; got < WANTED; ++got) bits = bits << 1 | next_bit();
    beyond = beyond || rest != 0;

    auto mantissa = static_cast<std::uint32_t>(bits >> 1);
    if ((bits & 1) != 0 && (beyond || (mantissa & 1) != 0)) ++mantissa;
    if (mantissa == std::uint32_t{1} << KEPT) {
        mantissa >>= 1;
        ++exponent;
    }
    const auto biased = static_cast<std::uint32_t>(exponent + 127);
    return std::bit_cast<float>(biased << (KEPT - 1) | (mantissa & ((std::uint32_t{1} << (KEPT - 1)) - 1)));
}

} // namespace

LineTally tally_lines(ByteStream input) {
    ByteReader reader = begin_reading(input);
    const LineTally counts = tally(reader);
    end_reading(reader);
    return counts;
}

void write_tally_report(const LineTally& tally, bool blank_lines) {
    const std::uint64_t program_lines = tally.total_lines - tally.comment_lines - tally.blank_lines;
    if (program_lines == 0) {
        console_text("errno=");
        console_text("32");
        console_text("  *Divide by Zero*\n");
        end_process(STATUS_ARITHMETIC_ERROR);
    }
    // The report has always shown the ratio in single precision.
    const float ratio = single_precision_quotient(tally.comment_lines, program_lines);
    console_text("\n");
    console_format("There were  : %6.0f comment lines\n", tally.comment_lines);
    console_format("            : %6.0f program lines\n", program_lines);
    if (blank_lines) console_format("            : %6.0f blank   lines\n", tally.blank_lines);
    console_format("            : %6.0f total   lines\n", tally.total_lines);
    console_text("\n");
    console_format("The ratio of comment to code lines is %.3f : 1\n", static_cast<double>(ratio));
}

void write_tally_line(const LineTally& tally, const char* name, bool blank_lines) {
    const std::uint64_t program_lines = tally.total_lines - tally.comment_lines - tally.blank_lines;
    stream_format(RAW_OUTPUT, "%.0f\t", tally.comment_lines);
    stream_format(RAW_OUTPUT, "%.0f\t", program_lines);
    if (blank_lines) stream_format(RAW_OUTPUT, "%.0f\t", tally.blank_lines);
    stream_format(RAW_OUTPUT, "%.0f\t", tally.total_lines);
    if (program_lines == 0) {
        stream_format(RAW_OUTPUT, "-\t%s\n", name);
        return;
    }
    stream_format(RAW_OUTPUT, "%.3f\t",
                  static_cast<double>(single_precision_quotient(tally.comment_lines, program_lines)));
    stream_format(RAW_OUTPUT, "%s\n", name);
}
