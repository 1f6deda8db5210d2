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

// The end of a program's static data, its zero-initialised data included.
std::uint32_t static_end_of(const char* program) { return symbol_in_map(program, "__static_end"); }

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

const std::vector<FloppyCase>& all_floppy_cases() {
    static const std::vector<FloppyCase> cases = floppy_cases();
    return cases;
}

// One DOSBox start per floppy case, each with its own image as drive A:.
class FloppyCaseTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FloppyCaseTest, LeavesTheFloppyAsTheTableSays) {
    const FloppyCase& c = all_floppy_cases()[GetParam()];
    DosboxSetup setup;
    setup.dosbox = DOSBOX_PROGRAM;
    setup.folder = std::string(DOSBOX_FOLDER) + "-" + c.run.name;
    setup.programs = {SEVENBIT_COM, PRGTRIM_COM, PRGTALLY_COM, RUNCASE_COM};
    setup.images = {{'A', floppy_with_files(c.on_floppy, c.free_clusters, c.free_entries)}};
    const DosOutcome outcome = run_in_dosbox({c.run}, setup)[0];
    ASSERT_TRUE(outcome.ran);
    EXPECT_EQ(hex(outcome.console), hex(c.run.console));
    EXPECT_EQ(outcome.errors, c.run.errors);
    EXPECT_EQ(outcome.status, c.run.status);
    const std::map<std::string, std::string> floppy = floppy_root_files(read_image(setup, 'A'));
    EXPECT_EQ(floppy.size(), c.floppy.size());
    for (const auto& [name, bytes] : c.floppy) {
        const auto found = floppy.find(name);
        ASSERT_NE(found, floppy.end()) << name;
        EXPECT_EQ(hex(found->second), hex(bytes)) << name;
    }
    for (const auto& [name, bytes] : floppy) EXPECT_EQ(c.floppy.count(name), 1u) << "left on the floppy: " << name;
}

INSTANTIATE_TEST_SUITE_P(Dosbox, FloppyCaseTest, ::testing::Range<std::size_t>(0, all_floppy_cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return all_floppy_cases()[info.param].run.name; });

// Each program, its static data and the stack its check asks for leave
// room in the one segment, whatever memory the system has, and the file
// holds no zero-initialised data: its image ends where that data starts.
TEST(DosProgramSizes, LeaveRoomAfterTheStack) {
    constexpr std::uint32_t LEAST_ROOM = 16 * 1024;
    for (const char* program : PROGRAMS) {
        const std::uint32_t used = static_end_of(program) + STACK_RESERVE;
        ASSERT_LE(used, MOST_PARAGRAPHS * PARAGRAPH) << program;
        EXPECT_GE(MOST_PARAGRAPHS * PARAGRAPH - used, LEAST_ROOM) << program;
        EXPECT_EQ(0x100 + std::filesystem::file_size(program), symbol_in_map(program, "__bss_start")) << program;
    }
}

} // namespace
