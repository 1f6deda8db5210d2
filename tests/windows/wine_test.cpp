// The programs built for Windows, run under Wine on real files, each case
// in a folder of its own: the table of cases that hold on every host, then
// the cases only Windows has.
#include "host_cases.h"
#include "program_run.h"
#include "windows_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string program_of(const std::string& tool) { return std::string(WINDOWS_BUILD) + "/" + tool + "/" + tool + ".exe"; }

// No printer of this machine's CUPS reaches the programs.
const std::vector<std::string> WINE_ENVIRONMENT = {"WINEPREFIX=" WINE_PREFIX, "WINEDEBUG=-all", "LC_ALL=C.UTF-8",
                                                   "DISPLAY=", "CUPS_SERVER=/nonexistent"};

void run_case(const WindowsCase& c) {
    ScratchDirectory scratch;
    for (const std::string& folder : c.folders) std::filesystem::create_directories(scratch / folder);
    for (const CaseFile& file : c.run.files) write_file(scratch / file.name, file.bytes);
    for (const auto& [file, alias] : c.links) ASSERT_EQ(link((scratch / file).c_str(), (scratch / alias).c_str()), 0);
    // Wine shows a file without write permission as read-only.
    for (const std::string& name : c.read_only) ASSERT_EQ(chmod((scratch / name).c_str(), 0444), 0);
    write_file(scratch / ".stdin", c.run.standard_input);
    RunOptions options = stdin_from(scratch / ".stdin");
    options.directory = scratch.path();
    options.stdout_path = c.output_path;
    options.environment = WINE_ENVIRONMENT;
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
    for (const std::string& name : c.read_only) {
        struct stat status;
        ASSERT_EQ(stat((scratch / name).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0222, 0u) << name << " is no longer read-only";
    }
    if (!c.listing.empty()) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
            if (entry.path().filename() != ".stdin") names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.listing);
    }
}

// A shared case's folders are those of its files' names.
WindowsCase windows_case_of(const HostCase& host_case) {
    WindowsCase windows_case{host_case, {}, {}, host_case.errors, "", {}, {}};
    for (const CaseFile& file : host_case.files) {
        const std::string folder = std::filesystem::path(file.name).parent_path().string();
        if (!folder.empty()) windows_case.folders.push_back(folder);
    }
    return windows_case;
}

std::vector<WindowsCase> shared_cases() {
    std::vector<WindowsCase> cases;
    for (const HostCase& host_case : host_cases()) cases.push_back(windows_case_of(host_case));
    for (const HostCase& host_case : wildcard_host_cases()) cases.push_back(windows_case_of(host_case));
    return cases;
}

class WineTest : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(WineTest, RunsAsTheTableSays) { run_case(GetParam()); }

std::string case_name(const ::testing::TestParamInfo<WindowsCase>& info) { return info.param.run.name; }

INSTANTIATE_TEST_SUITE_P(Shared, WineTest, ::testing::ValuesIn(shared_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Windows, WineTest, ::testing::ValuesIn(windows_cases()), case_name);

// On a terminal, Wine gives the programs a console window, which they write
// through WriteConsoleW: a name as typed shows as typed, and a byte that is
// no UTF-8 shows as the console's code page has it (437 under C.UTF-8, where
// 0xE9 is a Greek theta). Run by script(1) on a pseudo-terminal; what the
// terminal shows is compared, without its control sequences and CRs.
struct WindowCase {
    const char* name;
    std::string tool;
    std::vector<std::string> arguments; // none holding a quotation mark
    std::vector<CaseFile> files;
    std::string shown;
    int status;
};

// Adds word to a shell command, quoted. Built with += alone: GCC 12 gives a
// false -Wrestrict warning for a chain of + that starts with a temporary.
void add_word(std::string& command, const std::string& word) {
    if (!command.empty()) command += ' ';
    command += '\'';
    command += word;
    command += '\'';
}

TEST(ConsoleWindow, ShowsNamesAsTypedAndOtherBytesInItsCodePage) {
    if (!file_exists("/usr/bin/script")) GTEST_SKIP() << "script(1) from util-linux is not installed";
    const WindowCase cases[] = {
        {"name_in_a_message", "sevenbit", {"na\xc3\xafve_\xe2\x82\xac.prg", "out.prg"}, {},
         "\nCannot open input file na\xc3\xafve_\xe2\x82\xac.prg\n", 1},
        {"data_on_the_console", "prgtrim", {"in.prg", "CON:"}, {{"in.prg", "  caf\xe9 \xc3\xa9\r\n*\r\nend"}},
         "caf\xce\x98 \xc3\xa9\nend", 0},
    };
    for (const WindowCase& c : cases) {
        ScratchDirectory scratch;
        for (const CaseFile& file : c.files) write_file(scratch / file.name, file.bytes);
        std::string command;
        add_word(command, WINE64);
        add_word(command, program_of(c.tool));
        for (const std::string& argument : c.arguments) add_word(command, argument);
        RunOptions options;
        options.directory = scratch.path();
        options.environment = WINE_ENVIRONMENT;
        const RunResult result = run_program("/usr/bin/script", {"-qec", command, "/dev/null"}, options);
        const std::string shown = std::regex_replace(result.out, std::regex("\x1b\\[[?0-9;]*[A-Za-z]|\r"), "");
        EXPECT_EQ(hex(shown), hex(c.shown)) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
    }
}

// Standard input and output as pipes, which a file in the table cannot
// stand for: a pipe whose writer is done is the end of the input, and a
// pipe whose reader has gone fails the output, with status 1.
TEST(Pipes, EndOfAPipeIsTheEndOfTheInputAndAReaderGoneFailsTheOutput) {
    struct PipeCase {
        const char* name;
        std::string script; // $0 is wine64, $1 the program
        std::string tool;
        std::string out;
        std::string err;
        int status;
    };
    const PipeCase cases[] = {
        {"pipe_in_and_out", "printf '  a\\r\\n* b\\r\\n\\tc\\032d' | \"$0\" \"$1\" - - | cat", "prgtrim", "a\r\nc\x1a" "d", "",
         0},
        {"reader_gone", "\"$0\" \"$1\" big.bin - | head -c 3; exit ${PIPESTATUS[0]}", "sevenbit", "...",
         "\r\nCannot write output file -\r\n", 1},
    };
    ScratchDirectory scratch;
    write_file(scratch / "big.bin", std::string(20 << 20, '\x01'));
    for (const PipeCase& c : cases) {
        RunOptions options;
        options.directory = scratch.path();
        options.environment = WINE_ENVIRONMENT;
        const RunResult result = run_program("/bin/bash", {"-c", c.script, WINE64, program_of(c.tool)}, options);
        EXPECT_EQ(hex(result.out), hex(c.out)) << c.name;
        EXPECT_EQ(result.err, c.err) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
    }
}

} // namespace
