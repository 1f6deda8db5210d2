#pragma once

#include "toolframe.h"

#include <cstdint>

// The counts of one dBASE program source, exact at any size.
struct LineTally {
    std::uint64_t total_lines;   // the LF bytes: lines that end in LF
    std::uint64_t comment_lines; // of those, the comment lines
    std::uint64_t blank_lines = 0; // of those, with -x: the lines of blanks alone
};

// Reads input to its end, one pass, and counts its lines. A last line
// without LF is counted in neither count, so comment_lines never exceeds
// total_lines.
[[nodiscard]] LineTally tally_lines(ByteStream input);

// With -x: a comment line is a line with no code, whatever comment form it
// uses (a '*' or NOTE line that continues no other, && and //, /* */, a
// comment line of C in a dump), and the lines of blanks alone are counted
// apart. A line ends at LF, a CR before it being part of the line end.
[[nodiscard]] LineTally tally_xbase_lines(ByteStream input);

// Writes the six-line report of comment, program and total lines and their
// ratio, and with blank_lines (for -x) a line of blank lines before the
// total. When there are no program lines it writes the division error line
// instead and ends the process with STATUS_ARITHMETIC_ERROR.
void write_tally_report(const LineTally& tally, bool blank_lines = false);

// Writes one line of the report over many files on standard output, its
// fields apart by TABs for scripts: comment, program (and with blank_lines,
// blank) and total lines, the ratio to three decimals ("-" without program
// lines), and name last.
void write_tally_line(const LineTally& tally, const char* name, bool blank_lines = false);

// Writes name on standard output as a field of that table: as it is, or,
// when it holds a byte below 0x20 or 0x7F, quoted as a shell reads it back
// ('new'$'\n''line.prg').
void write_table_name(const char* name);
