// The working-memory rule of a .COM program, which its start-up code
// (dos_start.S) follows in 16-bit assembly before anything else runs; here
// in C++ so that the rule and its edges can be tested natively and the
// DOSBox cases can place memory just either side of it. The program's data
// area starts at the program segment itself (a .COM program's data shares
// the segment with its code), holds the static data up to static_end (the
// zero-initialised data included) and then the stack.
#pragma once

#include <cstdint>

// The stack the code needs at its deepest, measured from the compiler's
// frame sizes along the deepest call chain (the real-number conversion
// keeps an 800-digit record, twice, on the stack), with room for the
// interrupt handlers that run on the program's stack.
inline constexpr std::uint32_t STACK_RESERVE = 4096;

// A room is never more than 4,095 paragraphs: its top must be an offset of
// the segment.
inline constexpr std::uint32_t MOST_PARAGRAPHS = 4095;
inline constexpr std::uint32_t PARAGRAPH = 16;

struct WorkingMemory {
    bool enough;
    std::uint32_t stack_top; // the end of the room; 0 when there is none
};

// The room is the paragraphs from data_segment to block_end, less one,
// capped at 4,095, times 16. There is enough when the block reaches past
// the data start and the room holds the static data and stack_needed.
[[nodiscard]] constexpr WorkingMemory working_memory(std::uint16_t data_segment, std::uint16_t block_end,
                                                     std::uint32_t static_end, std::uint32_t stack_needed) {
    if (block_end <= data_segment) return {false, 0};
    std::uint32_t paragraphs = static_cast<std::uint32_t>(block_end - data_segment) - 1;
    if (paragraphs > MOST_PARAGRAPHS) paragraphs = MOST_PARAGRAPHS;
    const std::uint32_t room = paragraphs * PARAGRAPH;
    return {room >= static_end + stack_needed, room};
}
