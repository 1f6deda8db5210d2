// The three tools' rules as they are first stated, one byte or one line at a
// time over a whole string, with nothing of the tools' own code: what the
// unit tests and the fuzz targets hold the real loops to.
#pragma once

#include <cstdint>
#include <string>

namespace model {

// Bit 7 cleared, a result that is not printable becomes a period except the
// TAB, and a CR passes only directly before a LF, which passes with it.
std::string seven_bit(const std::string& input);

// Lines end at LF; a line whose first byte after spaces and TABs is '*' is
// left out whole, and every other line loses those blanks; a NUL ends what
// is written of its line, its LF included.
std::string trimmed(const std::string& input);

struct Tally {
    std::uint64_t total_lines;   // LF bytes
    std::uint64_t comment_lines; // lines ended by LF whose first byte after spaces and TABs is '*'
};
Tally tally(const std::string& input);

} // namespace model
