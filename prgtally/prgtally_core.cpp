#include "prgtally_core.h"

#include <bit>
#include <cstring>

namespace {

constexpr unsigned char LF = 0x0A;
constexpr unsigned char COMMENT_MARK = '*';

// Every LF ends a line, so the total is a count of LF bytes. A comment line
// is one whose first byte other than a blank is a star, and it counts once
// its LF has come. The bytes are taken MARK_GROUP at a time as bit masks, with no
// branch on what they hold: adding the line starts to the blanks carries
// each start through the blanks after it onto its line's first other byte.
// A carry out of the top bit is a start whose blanks go on into the next
// bytes, as is a LF in the top bit.
LineTally tally(ByteReader& in) {
    constexpr int GROUP = MARK_GROUP;
    // A group begins at any byte held, the last included.
    static_assert(HELD_SLACK >= GROUP - 1);
    std::uint64_t line_feed_count = 0;
    std::uint64_t comment_start_count = 0;
    std::uint64_t carry = 1;  // the next byte starts a line, or follows only blanks since one
    bool comment_open = false; // the latest comment line's LF has not come yet
    while (fill(in)) {
        const unsigned char* next = held(in).data();
        const unsigned char* const end = next + held(in).size();
        for (; next < end; next += GROUP) {
            // Past the bytes held, the slack: taken for blanks, so that a
            // start's carry reaches the next bytes, and for nothing else.
            const auto count = end - next;
            const std::uint64_t held_bits = count >= GROUP ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
            const std::uint64_t line_feeds = marks<LF>(next) & held_bits;
            const std::uint64_t stars = marks<COMMENT_MARK>(next) & held_bits;
            const std::uint64_t blanks = marks<' ', '\t'>(next) | ~held_bits;
            const std::uint64_t carried = blanks + (line_feeds << 1 | carry);
            const std::uint64_t comment_starts = carried & ~blanks & stars;
            carry = line_feeds >> (GROUP - 1) | static_cast<std::uint64_t>(carried < blanks);
            line_feed_count += static_cast<std::uint64_t>(count_bits(line_feeds));
            comment_start_count += static_cast<std::uint64_t>(count_bits(comment_starts));
            // The two masks share no bit, so the greater holds the later byte.
            comment_open = (comment_starts | line_feeds) == 0 ? comment_open : comment_starts > line_feeds;
        }
        take(in, held(in).size());
    }
    return {line_feed_count, comment_start_count - comment_open, 0};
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
        stream_format(RAW_OUTPUT, "%s", "-\t");
    } else {
        stream_format(RAW_OUTPUT, "%.3f\t",
                      static_cast<double>(single_precision_quotient(tally.comment_lines, program_lines)));
    }
    write_table_name(name);
    write_line_end(RAW_OUTPUT);
}
