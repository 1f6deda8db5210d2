// The DOS programs in DOSBox: the cases of every host (tests/host_cases)
// and the DOS-only ones, all in one DOSBox start, each then compared whole:
// standard output, exit status and files.
#include "dos_cases.h"
#include "dosbox_run.h"
#include "floppy_image.h"
#include "hex.h"
#include "host_cases.h"
#include "working_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

const char* const PROGRAMS[] = {SEVENBIT_COM, PRGTRIM_COM, PRGTALLY_COM};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A .COM program's image is its static data, from offset 0x100 on.
std::uint32_t static_end_of(const char* program) {
    return 0x100 + static_cast<std::uint32_t>(std::filesystem::file_size(program));
}

// The smallest block, in paragraphs from the program segment, whose room
// (one paragraph less) holds the static data and the stack reserve.
std::uint32_t needed_paragraphs(const char* program) {
    return (static_end_of(program) + STACK_RESERVE + PARAGRAPH - 1) / PARAGRAPH + 1;
}

std::vector<DosCase> make_cases() {
    std::vector<DosCase> cases;
    for (const HostCase& host_case : host_cases()) cases.push_back(dos_case_of(host_case));
    for (const HostCase& host_case : wildcard_host_cases()) cases.push_back(dos_case_of(host_case));
    for (DosCase& dos_case : dos_only_cases()) cases.push_back(std::move(dos_case));
    for (DosCase& dos_case : memory_cases(needed_paragraphs(PRGTALLY_COM))) cases.push_back(std::move(dos_case));
    return cases;
}

const std::vector<DosCase>& all_cases() {
    static const std::vector<DosCase> cases = make_cases();
    return cases;
}

// One DOSBox start for every case, made by whichever test comes first.
const std::vector<DosOutcome>& outcomes() {
    static const std::vector<DosOutcome> ran = [] {
        DosboxSetup setup;
        setup.dosbox = DOSBOX_PROGRAM;
        setup.folder = DOSBOX_FOLDER;
        setup.programs = {SEVENBIT_COM, PRGTRIM_COM, PRGTALLY_COM, RUNCASE_COM};
        setup.images = {{HANDLE_MODE_FLOPPY, floppy_with_room(FLOPPY_FREE_CLUSTERS)},
                        {RECORD_MODE_FLOPPY, floppy_with_room(FLOPPY_FREE_CLUSTERS)}};
        return run_in_dosbox(all_cases(), setup);
    }();
    return ran;
}

class DosboxCaseTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DosboxCaseTest, RunsAsTheTableSays) {
    const DosCase& c = all_cases()[GetParam()];
    const DosOutcome& outcome = outcomes()[GetParam()];
    ASSERT_TRUE(outcome.ran) << "the batch did not get past " << c.name;
    EXPECT_EQ(hex(outcome.console), hex(c.console));
    if (!c.typed) {
        EXPECT_EQ(outcome.errors, c.errors);
    }
    EXPECT_EQ(outcome.status, c.status);
    for (const CaseFile& file : c.results) {
        const auto found = outcome.files.find(lower(file.name));
        ASSERT_NE(found, outcome.files.end()) << file.name;
        EXPECT_EQ(hex(found->second), hex(file.bytes)) << file.name;
    }
    for (const std::string& name : c.absent) EXPECT_EQ(outcome.files.count(lower(name)), 0u) << name;
}

INSTANTIATE_TEST_SUITE_P(Dosbox, DosboxCaseTest, ::testing::Range<std::size_t>(0, all_cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return all_cases()[info.param].name; });

// Each program, its static data and the stack its check asks for fit the
// one segment, whatever memory the system has.
TEST(DosProgramSizes, FitTheirSegmentWithTheStack) {
    for (const char* program : PROGRAMS) {
        EXPECT_LE(static_end_of(program) + STACK_RESERVE, MOST_PARAGRAPHS * PARAGRAPH) << program;
    }
}

} // namespace
