// Runs a built program as a real process, the way a user's shell would, and
// captures what it printed and how it ended.
#pragma once

#include "hex.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

struct RunOptions {
    std::string directory = ".";       // the working directory
    std::string stdin_path = "/dev/null";
    std::string stdout_path;           // empty: captured
    bool close_stdout = false;
    // NAME=value entries that replace or add to ours; a bare NAME removes it.
    std::vector<std::string> environment;
};

struct RunResult {
    int status = -1;  // the exit status, or -1 when a signal ended the run
    int signal = 0;
    std::string out;  // standard output, byte for byte
    std::string err;
    long peak_kib = 0; // the largest resident size of the process and its children, in KiB
};

inline RunOptions stdout_to(const std::string& path) {
    RunOptions options;
    options.stdout_path = path;
    return options;
}

inline RunOptions stdout_closed() {
    RunOptions options;
    options.close_stdout = true;
    return options;
}

inline RunOptions stdin_from(const std::string& path) {
    RunOptions options;
    options.stdin_path = path;
    return options;
}

inline RunOptions with_environment(std::vector<std::string> entries) {
    RunOptions options;
    options.environment = std::move(entries);
    return options;
}

RunResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                      const RunOptions& options = {});

// A fresh directory that is removed with everything in it at the end.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // The names in the directory, sorted, so that a file left over shows.
    std::vector<std::string> names() const;

private:
    std::string path_;
};

// The fixture of end-to-end tests: a scratch directory of the test's own,
// in which every program it runs starts.
class ScratchTest : public ::testing::Test {
protected:
    RunResult run(const std::string& program, const std::vector<std::string>& arguments, RunOptions options = {}) {
        options.directory = scratch.path();
        return run_program(program, arguments, options);
    }
    // Runs script with bash, program standing for "$0" in it.
    RunResult shell(const std::string& script, const std::string& program) {
        return run("/bin/bash", {"-c", script, program});
    }
    ScratchDirectory scratch;
};

// The same for the tests of one program, which run runs.
class ProgramTest : public ScratchTest {
protected:
    explicit ProgramTest(const char* program) : tested(program) {}
    RunResult run(const std::vector<std::string>& arguments, RunOptions options = {}) {
        return ScratchTest::run(tested, arguments, options);
    }
    const char* tested;
};

// true when the program file is there to be run.
bool have(const char* program);

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
// The bytes of a literal that may hold NUL bytes, without its terminating NUL.
template <size_t N>
std::string bytes_of(const char (&text)[N]) {
    return std::string(text, N - 1);
}

