#include "working_memory.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A program segment at 0x1000 whose static data ends at 0x8000, needing
// the reserve above it: the room must reach 0x8000 + STACK_RESERVE.
constexpr std::uint16_t SEGMENT = 0x1000;
constexpr std::uint32_t STATIC_END = 0x8000;
constexpr std::uint32_t NEEDED = STATIC_END + STACK_RESERVE;
// The block end at which the room (one paragraph less) just holds it.
constexpr std::uint16_t JUST_ENOUGH = SEGMENT + NEEDED / PARAGRAPH + 1;

struct MemoryCase {
    const char* name;
    std::uint16_t block_end;
    bool enough;
    std::uint32_t stack_top;
};

// Test names and messages show a case by its name.
void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.name; }

class WorkingMemoryTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(WorkingMemoryTest, DecidesAndPlacesTheStack) {
    const MemoryCase& c = GetParam();
    const WorkingMemory memory = working_memory(SEGMENT, c.block_end, STATIC_END, STACK_RESERVE);
    EXPECT_EQ(memory.enough, c.enough);
    EXPECT_EQ(memory.stack_top, c.stack_top);
}

INSTANTIATE_TEST_SUITE_P(
    BlockEnds, WorkingMemoryTest,
    ::testing::Values(MemoryCase{"just_enough", JUST_ENOUGH, true, NEEDED},
                      MemoryCase{"one_paragraph_short", JUST_ENOUGH - 1, false, NEEDED - PARAGRAPH},
                      // A whole 64 KiB and more: the room stops at 4,095 paragraphs.
                      MemoryCase{"whole_segment", SEGMENT + 0x1000, true, 0xFFF0},
                      MemoryCase{"far_more", 0xA000, true, 0xFFF0},
                      MemoryCase{"one_paragraph", SEGMENT + 1, false, 0},
                      MemoryCase{"ends_at_the_segment", SEGMENT, false, 0},
                      MemoryCase{"ends_below_the_segment", SEGMENT - 1, false, 0}),
    [](const ::testing::TestParamInfo<MemoryCase>& info) { return info.param.name; });

// Static data that leaves less than the reserve below the largest room
// can never run, however much memory there is.
TEST(WorkingMemory, StaticDataTooLargeForTheSegment) {
    EXPECT_FALSE(working_memory(SEGMENT, 0xA000, 0xFFF0 - STACK_RESERVE + 16, STACK_RESERVE).enough);
    EXPECT_TRUE(working_memory(SEGMENT, 0xA000, 0xFFF0 - STACK_RESERVE, STACK_RESERVE).enough);
}

} // namespace
