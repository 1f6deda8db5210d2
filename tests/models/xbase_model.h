// The -x rules of prgtrim and prgtally as they are stated, a whole line at a
// time over a whole string, with nothing of the tools' own code: what the
// unit tests and the fuzz targets hold the -x engine to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace model {

// The bytes of a line, from its first non-blank byte on (in a TEXT body from
// its start), that the tools look at for starts and ends of blocks.
inline constexpr std::size_t XBASE_HOLD = 2048;

// prgtrim -x of the whole input.
std::string xbase_trimmed(const std::string& input);

struct XbaseTally {
    std::uint64_t total_lines;   // LF bytes
    std::uint64_t comment_lines; // lines ended by LF that hold no code
    std::uint64_t blank_lines;   // lines ended by LF of blanks alone
};
// prgtally -x of the whole input.
XbaseTally xbase_tally(const std::string& input);

} // namespace model
