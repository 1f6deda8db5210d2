#include "records.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct EndCase {
    const char* name;
    std::uint32_t size;
    std::string last_record; // the file's last 128 bytes
    std::uint32_t data_end;
};

// Test names and messages show a case by its name.
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class RecordDataEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(RecordDataEndTest, DropsEndMarksOfWholeRecordsOnly) {
    const EndCase& c = GetParam();
    ASSERT_EQ(c.last_record.size(), RECORD_SIZE);
    EXPECT_EQ(record_data_end(c.size, reinterpret_cast<const unsigned char*>(c.last_record.data())), c.data_end);
}

const std::string MARKED = std::string(122, 'a') + std::string(6, '\x1a');

INSTANTIATE_TEST_SUITE_P(
    Sizes, RecordDataEndTest,
    ::testing::Values(EndCase{"whole_records_marked", 256, MARKED, 250},
                      EndCase{"whole_records_unmarked", 256, std::string(128, 'a'), 256},
                      EndCase{"all_marks", 128, std::string(128, '\x1a'), 0},
                      // A mark in the middle of the record is data.
                      EndCase{"inner_mark", 128, std::string(64, '\x1a') + std::string(63, 'a') + "\x1a", 127},
                      // A shorter last record holds only data, marks and all.
                      EndCase{"partial_record", 200, MARKED, 200}, EndCase{"empty", 0, std::string(128, '\x1a'), 0}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST(FillRecord, FillsTheRestWithEndMarks) {
    std::string record(128, 'd');
    fill_record(reinterpret_cast<unsigned char*>(record.data()), 100);
    EXPECT_EQ(record, std::string(100, 'd') + std::string(28, '\x1a'));
    std::string full(128, 'd');
    fill_record(reinterpret_cast<unsigned char*>(full.data()), 128);
    EXPECT_EQ(full, std::string(128, 'd'));
}

} // namespace
