// Helpers for loops that take the bytes a ByteReader holds all at once.
#pragma once

#include "byte_lanes.h"
#include "toolframe.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace byte_search_detail {

inline constexpr std::uint64_t LOW_BITS = 0x7F7F7F7F7F7F7F7FULL;
inline constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;
inline constexpr std::uint64_t EVERY_BYTE = 0x0101010101010101ULL;

// 0x80 in each byte of word that is zero, and nothing elsewhere.
inline std::uint64_t zero_bytes(std::uint64_t word) { return ~(((word & LOW_BITS) + LOW_BITS) | word | LOW_BITS); }

// The place of the first byte in memory order that a mask marks.
inline int first_marked(std::uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(mask) / 8;
    return std::countl_zero(mask) / 8;
}

} // namespace byte_search_detail

// The bytes marks looks at at once: one bit each in a 64-bit word, made of
// whole groups of LANES.
inline constexpr int MARK_GROUP = 64;
static_assert(MARK_GROUP == 8 * sizeof(std::uint64_t) && MARK_GROUP % LANES == 0);
// A lane mask holds one bit for each lane in 32 bits.
static_assert(LANES <= 32);

[[nodiscard]] inline bool is_blank(unsigned char byte) { return byte == ' ' || byte == '\t'; }

namespace byte_search_detail {

// The searches below in either of their forms, the target's own chosen by
// SEARCH_FOR_SIZE: a word or a group of lanes at a time, or, in the small
// form, a byte at a time. Both give the same results.

template <bool ForSize>
[[nodiscard]] inline const unsigned char* skip_blanks_in(const unsigned char* from, const unsigned char* to) {
    // Most lines start with no blank at all; an indent goes eight bytes at a
    // time, or one in the small form.
    if (from < to && !is_blank(*from)) return from;
    if constexpr (!ForSize) {
        for (; to - from >= 8; from += 8) {
            std::uint64_t word;
            std::memcpy(&word, from, sizeof word);
            const std::uint64_t blanks = zero_bytes(word ^ (EVERY_BYTE * ' ')) | zero_bytes(word ^ (EVERY_BYTE * '\t'));
            const std::uint64_t others = ~blanks & HIGH_BITS;
            if (others != 0) return from + first_marked(others);
        }
    }
    while (from < to && is_blank(*from)) ++from;
    return from;
}

template <bool ForSize, unsigned char... Wanted>
[[nodiscard]] inline const unsigned char* find_any_in(const unsigned char* from, const unsigned char* to) {
    if constexpr (ForSize) {
        for (; from < to; ++from) {
            if (((*from == Wanted) || ...)) return from;
        }
    } else {
        static_assert(HELD_SLACK >= LANES - 1);
        for (; from < to; from += LANES) {
            const Lanes bytes = load_lanes(from);
            const std::uint32_t hits = lane_mask(((bytes == Wanted) | ...));
            if (hits != 0) {
                const unsigned char* found = from + lowest_bit(hits);
                return found < to ? found : to;
            }
        }
    }
    return to;
}

template <unsigned char... Wanted>
[[nodiscard]] inline std::uint64_t group_marks(const unsigned char* from) {
    const Lanes bytes = load_lanes(from);
    return lane_mask(((bytes == Wanted) | ...));
}

template <unsigned char... Wanted, int... Group>
[[nodiscard]] inline std::uint64_t marks_in_groups(const unsigned char* from, std::integer_sequence<int, Group...>) {
    return ((group_marks<Wanted...>(from + LANES * Group) << (LANES * Group)) | ...);
}

// The groups' comparisons joined lane by lane, so that one mask answers
// for all of them.
template <unsigned char Wanted, int... Group>
[[nodiscard]] inline bool any_in_groups(const unsigned char* from, std::integer_sequence<int, Group...>) {
    return lane_mask(((load_lanes(from + LANES * Group) == Wanted) | ...)) != 0;
}

template <bool ForSize, unsigned char... Wanted>
[[nodiscard]] inline std::uint64_t marks_in(const unsigned char* from) {
    if constexpr (ForSize) {
        std::uint64_t found = 0;
        for (int place = MARK_GROUP - 1; place >= 0; --place)
            found = found << 1 | static_cast<std::uint64_t>(((from[place] == Wanted) || ...));
        return found;
    } else {
        return marks_in_groups<Wanted...>(from, std::make_integer_sequence<int, MARK_GROUP / LANES>{});
    }
}

template <bool ForSize, unsigned char Wanted>
[[nodiscard]] inline bool any_marked_in(const unsigned char* from) {
    if constexpr (ForSize) {
        return marks_in<ForSize, Wanted>(from) != 0;
    } else {
        return any_in_groups<Wanted>(from, std::make_integer_sequence<int, MARK_GROUP / LANES>{});
    }
}

} // namespace byte_search_detail

// The first byte of [from, to) that is neither a space nor a TAB, or to.
[[nodiscard]] inline const unsigned char* skip_blanks(const unsigned char* from, const unsigned char* to) {
    return byte_search_detail::skip_blanks_in<SEARCH_FOR_SIZE>(from, to);
}

// The first byte of [from, to) that is one of Wanted, or to. Looks at
// LANES bytes at a time, so it reads up to LANES - 1 bytes past to: the
// slack that follows the bytes a ByteReader holds. A target that searches
// for size looks at one byte at a time and reads none past to.
template <unsigned char... Wanted>
[[nodiscard]] inline const unsigned char* find_any(const unsigned char* from, const unsigned char* to) {
    return byte_search_detail::find_any_in<SEARCH_FOR_SIZE, Wanted...>(from, to);
}

// One bit for each of the MARK_GROUP bytes at from, in memory order from
// bit 0: set where the byte is one of Wanted. The groups of lanes are laid
// out one by one, with no loop, unless the target's lanes search for size:
// then it is a loop over the bytes.
template <unsigned char... Wanted>
[[nodiscard]] inline std::uint64_t marks(const unsigned char* from) {
    return byte_search_detail::marks_in<SEARCH_FOR_SIZE, Wanted...>(from);
}

// Whether any of the MARK_GROUP bytes at from is Wanted: the same as
// marks<Wanted>(from) != 0, for less work where there are lanes.
template <unsigned char Wanted>
[[nodiscard]] inline bool any_marked(const unsigned char* from) {
    return byte_search_detail::any_marked_in<SEARCH_FOR_SIZE, Wanted>(from);
}
