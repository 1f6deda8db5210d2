// Faults tried for real on the built programs: resource limits, signals,
// pipes, injected read and write errors, and permissions that root does not
// feel. Each must end with the documented message and status, and lose
// nothing of the input.
#include "program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FaultsTest : public ScratchTest {
protected:
    void SetUp() override {
        for (int block = 0; block < 3000; ++block) input += "  STORE a * b TO c\r\n* note\r\n\xe9\x1a\r\n";
        write_file(scratch / "in.prg", input);
    }
    // Makes in.prg and the input times as long as they were.
    void lengthen_input(int times) {
        std::string longer;
        for (int time = 0; time < times; ++time) longer += input;
        write_file(scratch / "in.prg", longer);
        input = longer;
    }
    void expect_input_untouched() { EXPECT_TRUE(read_file(scratch / "in.prg") == input) << "the input changed"; }

    std::string input;
};

TEST_F(FaultsTest, AFileSizeLimitIsAWriteFailureNotASignal) {
    if (!have("/usr/bin/prlimit")) GTEST_SKIP() << "prlimit is not installed";
    lengthen_input(4); // past one 128 KiB write of the host
    for (const std::string program : {SEVENBIT_PROGRAM, PRGTRIM_PROGRAM}) {
        ASSERT_EQ(run(program, {"in.prg", "whole.prg"}).status, 0);
        const std::string whole = read_file(scratch / "whole.prg");
        // A longer existing output ends with the bytes written before the
        // failure, none of its old ones after them (as cp and dd leave it).
        for (const bool existing : {false, true}) {
            if (existing) write_file(scratch / "out.prg", std::string(600000, 'z'));
            const RunResult result = run("/usr/bin/prlimit", {"--fsize=1000", program, "in.prg", "out.prg"});
            EXPECT_EQ(result.signal, 0) << program;
            EXPECT_EQ(result.status, 1) << program;
            EXPECT_EQ(result.out, "\r\nCannot write output file out.prg\r\n") << program;
            EXPECT_EQ(read_file(scratch / "out.prg"), whole.substr(0, 1000)) << program << " existing " << existing;
            expect_input_untouched();
        }
    }
}

TEST_F(FaultsTest, ABrokenPipeEndsTheRunLikeCat) {
    // Far more than a pipe holds, so that writes go on after the reader has gone.
    lengthen_input(64);
    // The default for SIGPIPE: the process ends by the signal, as cat does.
    const RunResult killed = shell("\"$0\" in.prg CON: | head -c 10 >/dev/null; echo \"${PIPESTATUS[0]}\"", SEVENBIT_PROGRAM);
    EXPECT_EQ(killed.out, "141\n");
    // With SIGPIPE ignored the write fails, and that is reported once, on
    // standard error, since the data goes to standard output.
    const RunResult ignored = shell("trap '' PIPE; \"$0\" in.prg CON: 2>err.txt | head -c 10 >/dev/null; echo \"${PIPESTATUS[0]}\"",
                                    SEVENBIT_PROGRAM);
    EXPECT_EQ(ignored.out, "1\n");
    EXPECT_EQ(read_file(scratch / "err.txt"), "\r\nCannot write output file CON:\r\n");
    expect_input_untouched();
}

TEST_F(FaultsTest, AFifoAsTheInputAndASlowPipeAsTheConsole) {
    ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
    const RunResult fifo = shell("cat in.prg > fifo & \"$0\" fifo out.prg; status=$?; wait; exit $status", PRGTRIM_PROGRAM);
    EXPECT_EQ(fifo.status, 0);
    std::string trimmed;
    for (int block = 0; block < 3000; ++block) trimmed += "STORE a * b TO c\r\n\xe9\x1a\r\n";
    const std::string output = read_file(scratch / "out.prg");
    EXPECT_EQ(output.size(), trimmed.size());
    EXPECT_TRUE(output == trimmed) << "the output differs from the input without its comments";

    // Input that arrives in pieces, with pauses, is read to its end.
    const RunResult slow = shell("{ printf '* one\\r\\n'; sleep 0.2; printf 'two\\r\\nthree'; sleep 0.2; printf '\\r\\n'; } | \"$0\" CON:",
                                 PRGTALLY_PROGRAM);
    EXPECT_EQ(slow.status, 0);
    EXPECT_NE(slow.out.find("     1 comment lines"), std::string::npos) << slow.out;
    EXPECT_NE(slow.out.find("     3 total   lines"), std::string::npos) << slow.out;
}

TEST_F(FaultsTest, AnInterruptedRunLeavesAnExistingOutputItsLength) {
    // The input comes through a FIFO, so that the run can be caught for sure
    // in the middle: once the output's first bytes are the new ones, the
    // tool waits for more input, and SIGINT ends it there. A tool that
    // emptied the output when it opened it would leave it cut short.
    lengthen_input(8);
    ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
    write_file(scratch / "out.prg", std::string(300000, 'z'));
    // Job control, so that the background run does not ignore SIGINT.
    const RunResult result = shell(
        "set -m; \"$0\" fifo out.prg & pid=$!; exec 3>fifo; head -c 200000 in.prg >&3;"
        " for i in $(seq 200); do [ \"$(head -c 5 out.prg)\" != zzzzz ] && break; sleep 0.05; done;"
        " kill -INT $pid; wait $pid; echo $?",
        SEVENBIT_PROGRAM);
    EXPECT_EQ(result.out, "130\n");
    const std::string output = read_file(scratch / "out.prg");
    EXPECT_EQ(output.size(), 300000u);
    EXPECT_EQ(output.substr(0, 20), "  STORE a * b TO c\r\n");
    EXPECT_EQ(output.substr(200000), std::string(100000, 'z'));
    expect_input_untouched();
}

TEST_F(FaultsTest, InjectedReadAndWriteErrors) {
    if (!have("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    lengthen_input(8); // past one 128 KiB read of the host
    for (const std::string program : {SEVENBIT_PROGRAM, PRGTRIM_PROGRAM, PRGTALLY_PROGRAM}) {
        const bool copies = program != PRGTALLY_PROGRAM;
        const std::vector<std::string> files = copies ? std::vector<std::string>{"in.prg", "out.prg"}
                                                      : std::vector<std::string>{"in.prg"};
        std::vector<std::string> reading = {"-o", "/dev/null", "-P", "in.prg", "-e", "inject=read:error=EIO:when=2", program};
        reading.insert(reading.end(), files.begin(), files.end());
        const RunResult read_failure = run("/usr/bin/strace", reading);
        EXPECT_EQ(read_failure.out, "\r\nCannot read input file in.prg\r\n") << program;
        EXPECT_EQ(read_failure.status, 1) << program;
        if (!copies) continue;
        std::vector<std::string> writing = {"-o", "/dev/null", "-P", "out.prg", "-e", "inject=write:error=EIO:when=1", program};
        writing.insert(writing.end(), files.begin(), files.end());
        // The first write failed whole, so nothing is left of the old output.
        write_file(scratch / "out.prg", std::string(300000, 'z'));
        const RunResult write_failure = run("/usr/bin/strace", writing);
        EXPECT_EQ(write_failure.out, "\r\nCannot write output file out.prg\r\n") << program;
        EXPECT_EQ(write_failure.status, 1) << program;
        EXPECT_EQ(read_file(scratch / "out.prg"), "") << program;
    }
    expect_input_untouched();
}

TEST_F(FaultsTest, PermissionsAnOrdinaryUserMeets) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the tools as nobody";
    if (!have("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is not installed";
    ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
    write_file(scratch / "secret.prg", "* private\n");
    ASSERT_EQ(chmod((scratch / "secret.prg").c_str(), 0600), 0);
    const std::vector<std::string> as_nobody = {"--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    auto run_as_nobody = [&](const std::string& program, std::vector<std::string> arguments) {
        std::vector<std::string> words = as_nobody;
        words.push_back(program);
        words.insert(words.end(), arguments.begin(), arguments.end());
        return run("/usr/bin/setpriv", words);
    };
    const RunResult unreadable = run_as_nobody(PRGTALLY_PROGRAM, {"secret.prg"});
    EXPECT_EQ(unreadable.out, "\r\nCannot open input file secret.prg\r\n");
    EXPECT_EQ(unreadable.status, 1);
    const RunResult no_directory_right = run_as_nobody(SEVENBIT_PROGRAM, {"in.prg", "new.prg"});
    EXPECT_EQ(no_directory_right.out, "\r\nCannot create output file new.prg\r\n");
    EXPECT_FALSE(file_exists(scratch / "new.prg"));
}

TEST_F(FaultsTest, ARunningProgramAsTheOutput) {
    // The program itself, copied and running, cannot be written (ETXTBSY).
    write_file(scratch / "running", read_file(SEVENBIT_PROGRAM));
    ASSERT_EQ(chmod((scratch / "running").c_str(), 0755), 0);
    const std::string before = read_file(scratch / "running");
    const RunResult result = run(scratch / "running", {"in.prg", "running"});
    EXPECT_EQ(result.out, "\r\nCannot create output file running\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_file(scratch / "running"), before);
}

} // namespace
