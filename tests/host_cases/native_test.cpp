// The host-independent cases on the native programs, each in a folder of
// its own.
#include "host_cases.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Any name other than the first two gives prgtally, so a misspelt tool in the table runs the wrong
// program instead of failing here.
std::string program_of(const std::string& tool) {
    if (tool == "sevenbit") return SEVENBIT_PROGRAM;
    if (tool == "prgtrim") return PRGTRIM_PROGRAM;
    return PRGTALLY_PROGRAM;
}

class HostCaseTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostCaseTest, RunsAsTheTableSays) {
    const HostCase& c = GetParam();
    ScratchDirectory scratch;
    for (const CaseFile& file : c.files) write_file(scratch / file.name, file.bytes);
    // Written even when empty, so that a run does not depend on the standard input of the test
    // program.
    write_file(scratch / ".stdin", c.standard_input);
    RunOptions options = stdin_from(scratch / ".stdin");
    options.directory = scratch.path();
    const RunResult result = run_program(program_of(c.tool), c.arguments, options);
    // Compared as hex so that a failure shows CR, 0x1A and high bytes legibly.
    EXPECT_EQ(hex(result.out), hex(c.console));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.errors);
    for (const CaseFile& file : c.results) EXPECT_EQ(hex(read_file(scratch / file.name)), hex(file.bytes)) << file.name;
    for (const std::string& name : c.absent) EXPECT_FALSE(file_exists(scratch / name)) << name;
}

// The case name becomes the test name, which GoogleTest requires to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Native, HostCaseTest, ::testing::ValuesIn(host_cases()),
                         [](const ::testing::TestParamInfo<HostCase>& info) { return info.param.name; });

} // namespace
