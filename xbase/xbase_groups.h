// The bytes of a group of MARK_GROUP, classified once as bit masks (bit 0 for the
// first byte), so that the usual lines are told apart by their masks alone:
// a blank line, a line of plain code, a '*' line that holds nothing that
// keeps it. Those leave the engine as they found it when nothing is open
// (no block, no continuation, no comment, no HB_INLINE awaiting its '{').
#pragma once

#include "toolframe.h"

#include <cstdint>

namespace xbase {

// Whether lines are told apart by masks: only where the target holds 16
// lanes of bytes in one register; with fewer, as on a 16-bit processor, the
// 64-bit masks cost more than the engine they spare, and the programs must
// fit their segment.
inline constexpr bool MASKED_LINES = LANES >= 16;

// A letter, a digit or '_'.
[[nodiscard]] inline bool is_name_byte(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '_';
}

struct GroupMasks {
    std::uint64_t line_feeds;
    std::uint64_t blanks; // space, TAB and CR
    std::uint64_t carriage_returns;
    // The bytes that may change how a line reads: ; / & " ' [ {, an H
    // followed by a B (which may begin HB_INLINE), and the control bytes
    // NUL and 0x1A, which keep a '*' line. A few bytes more are marked with
    // them, ESC and some other control bytes, as they are found with fewer
    // tests; those only send a line to the engine.
    std::uint64_t stops;
};

// One bit for each lane that hits holds, placed shift bits up.
template <typename Hits>
[[nodiscard]] inline std::uint64_t part_mask(int shift, Hits hits) {
    return std::uint64_t{lane_mask(reinterpret_cast<Lanes>(hits))} << shift;
}

// The masks of the MARK_GROUP bytes at from, of which those at or past end
// (which the slack after held bytes lets be read) mark no line feed. from
// may be the last byte held, and each part reads one byte beyond itself.
[[nodiscard]] inline GroupMasks classify_group(const unsigned char* from, const unsigned char* end) {
    static_assert(HELD_SLACK >= MARK_GROUP);
    GroupMasks m{0, 0, 0, 0};
    for (int part = 0; part < MARK_GROUP / LANES; ++part) {
        const Lanes b = load_lanes(from + LANES * part);
        const Lanes after = load_lanes(from + LANES * part + 1);
        const int shift = LANES * part;
        const auto cr = b == '\r';
        m.line_feeds |= part_mask(shift, b == '\n');
        m.carriage_returns |= part_mask(shift, cr);
        // TAB and CR are the bytes that OR 4 makes a CR.
        m.blanks |= part_mask(shift, (b == ' ') | ((b | 4) == '\r'));
        // ; [ { ESC are the bytes that OR 0x60 makes '{'; & and ' those that
        // AND 0xFE makes '&'; NUL, 0x1A and a few other controls those that
        // OR 0x1A makes 0x1A.
        m.stops |= part_mask(shift, ((b | 0x60) == '{') | ((b & 0xFE) == '&') | (b == '"') | (b == '/') |
                                        ((b | 0x1A) == 0x1A) | (((b | 0x20) == 'h') & ((after | 0x20) == 'b')));
    }
    if (end - from < MARK_GROUP) m.line_feeds &= (std::uint64_t{1} << (end - from)) - 1;
    return m;
}

// The masks of the MARK_GROUP bytes that begin offset bytes into low, high
// being the masks of the group after it.
[[nodiscard]] inline std::uint64_t window(std::uint64_t low, std::uint64_t high, int offset) {
    return (low >> offset) | ((high << 1) << (MARK_GROUP - 1 - offset));
}

} // namespace xbase
