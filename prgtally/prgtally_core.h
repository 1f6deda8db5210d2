#pragma once

#include "toolframe.h"

#include <cstdint>

// The counts of one dBASE program source. Both are exact at any size.
struct LineTally {
    std::uint64_t total_lines;   // the LF bytes: lines that end in LF
    std::uint64_t comment_lines; // of those, the lines whose first byte after spaces and TABs is '*'
};

// Reads input to its end, one pass, and counts its lines. A last line
// without LF is counted in neither count, so comment_lines never exceeds
// total_lines.
[[nodiscard]] LineTally tally_lines(ByteStream input);

// Writes the six-line report of comment, program and total lines and their
// ratio. When there are no program lines it writes the division error line
// instead and ends the process with STATUS_ARITHMETIC_ERROR.
void write_tally_report(const LineTally& tally);

// Writes one line of the report over many files on standard output, its
// fields apart by TABs for scripts: comment, program and total lines, the
// ratio to three decimals ("-" without program lines), and name last.
void write_tally_line(const LineTally& tally, const char* name);
