// The programs built for Windows, run under Wine on real files, each case
// in a folder of its own: the table of cases that hold on every host, then
// the cases only Windows has.
#include "host_cases.h"
#include "tool_run.h"
#include "windows_cases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

std::string program_of(const std::string& tool) { return std::string(WINDOWS_BUILD) + "/" + tool + "/" + tool + ".exe"; }

void run_case(const WindowsCase& c) {
    ScratchDirectory scratch;
    for (const std::string& folder : c.folders) std::filesystem::create_directories(scratch / folder);
    for (const CaseFile& file : c.run.files) write_file(scratch / file.name, file.bytes);
    for (const auto& [file, alias] : c.links) ASSERT_EQ(link((scratch / file).c_str(), (scratch / alias).c_str()), 0);
    write_file(scratch / ".stdin", c.run.standard_input);
    RunOptions options = stdin_from(scratch / ".stdin");
    options.directory = scratch.path();
    options.stdout_path = c.output_path;
    // No printer of this machine's CUPS reaches the programs.
    options.environment = {"WINEPREFIX=" WINE_PREFIX, "WINEDEBUG=-all", "LC_ALL=C.UTF-8", "DISPLAY=",
                           "CUPS_SERVER=/nonexistent"};
    std::vector<std::string> arguments{program_of(c.run.tool)};
    arguments.insert(arguments.end(), c.run.arguments.begin(), c.run.arguments.end());
    const RunResult result = run_program(WINE64, arguments, options);
    EXPECT_EQ(hex(result.out), hex(c.run.console));
    EXPECT_EQ(result.status, c.run.status);
    EXPECT_EQ(result.err, c.error);
    for (const CaseFile& file : c.run.results) {
        EXPECT_EQ(hex(read_file(scratch / file.name)), hex(file.bytes)) << file.name;
    }
    for (const std::string& name : c.run.absent) EXPECT_FALSE(file_exists(scratch / name)) << name;
}

std::vector<WindowsCase> shared_cases() {
    std::vector<WindowsCase> cases;
    for (const HostCase& host_case : host_cases()) cases.push_back({host_case, {}, {}, "", ""});
    return cases;
}

class WineTest : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(WineTest, RunsAsTheTableSays) { run_case(GetParam()); }

std::string case_name(const ::testing::TestParamInfo<WindowsCase>& info) { return info.param.run.name; }

INSTANTIATE_TEST_SUITE_P(Shared, WineTest, ::testing::ValuesIn(shared_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Windows, WineTest, ::testing::ValuesIn(windows_cases()), case_name);

} // namespace
