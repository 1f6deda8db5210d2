// sevenbit end to end: the filter on real files, and the reserved names.
#include "copy_tools.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

// Runs sevenbit inside the scratch directory, so the tests name files relatively in arguments and
// through scratch when checking them.
class SevenBitTest : public ProgramTest {
protected:
    SevenBitTest() : ProgramTest(SEVENBIT_PROGRAM) {}
    // A stand-in for lp that keeps its arguments and the job it was handed.
    void install_fake_lp(int status) {
        mkdir((scratch / "bin").c_str(), 0755);
        // The script reads its whole input before exiting with status, so a failing spooler has
        // still received the complete job. write_file sets no execute permission, hence the chmod.
        write_file(scratch / "bin/lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$LP_SPOOL.args\"\ncat > \"$LP_SPOOL\"\nexit " +
                                           std::to_string(status) + "\n");
        chmod((scratch / "bin/lp").c_str(), 0755);
    }
    RunOptions with_fake_lp() {
        RunOptions options;
        // The scratch bin comes first so that lp resolves to the script; the system folders stay
        // because the script itself needs cat.
        options.environment = {"PATH=" + (scratch / "bin") + ":/usr/bin:/bin", "LP_SPOOL=" + (scratch / "job")};
        return options;
    }

};

// The top bit is cleared, so \xe9 becomes i and \x89 a tab, and remaining control bytes become
// dots. Pairs are judged on the bytes as read: in \r\x8a and \x8d\n one half only turns into CR or
// LF after clearing, so all four give dots. In a file \x1a is also just a dot and does not end the
// input.
TEST_F(SevenBitTest, FiltersAFileOfEveryKindOfByte) {
    std::string input = "Caf\xe9 \xc1\xa0\xfe\t\x89|\r\n\n\r\rA\r\x8a\x8d\n\x1a" "after";
    // The explicit length 5 is needed because the literal begins with a NUL.
    input += std::string("\x00\x7f\x80\xff\r", 5);
    write_file(scratch / "in.bin", input);
    const RunResult result = run({"in.bin", "out.txt"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(hex(read_file(scratch / "out.txt")), hex("Cafi A ~\t\t|\r\n...A.....after....."));
}

TEST_F(SevenBitTest, KeepsTheLengthOfALargeFile) {
    std::string input;
    for (int round = 0; round < 5000; ++round) {
        // 7 is odd, so each round of 256 steps yields every byte value once, and round shifts
        // where they fall: 1,280,000 bytes in all.
        for (int byte = 0; byte < 256; ++byte) input.push_back(static_cast<char>(byte * 7 + round));
    }
    write_file(scratch / "in.bin", input);
    ASSERT_EQ(run({"in.bin", "out.txt"}).status, 0);
    const std::string output = read_file(scratch / "out.txt");
    ASSERT_EQ(output.size(), input.size());
    for (size_t place = 0; place < output.size(); ++place) {
        const auto byte = static_cast<unsigned char>(output[place]);
        // A CR must stand right before an LF, and an LF right after a CR. For a CR in the last
        // place the index reads the string's terminating NUL, so it fails.
        const bool pair = byte == '\r' ? output[place + 1] == '\n' : byte != '\n' || output[place - 1] == '\r';
        ASSERT_TRUE((byte >= 0x20 && byte <= 0x7e) || byte == '\t' || pair) << place;
    }
}

TEST_F(SevenBitTest, AnEmptyInputGivesAnEmptyOutput) {
    write_file(scratch / "in.bin", "");
    EXPECT_EQ(run({"in.bin", "out.txt"}).status, 0);
    EXPECT_TRUE(file_exists(scratch / "out.txt"));
    EXPECT_EQ(read_file(scratch / "out.txt"), "");
}

TEST_F(SevenBitTest, ConsoleInputEndsAtCtrlZAndLeavesTheRestUnread) {
    write_file(scratch / "stdin", "a\r\nb\x1a" "rest\n");
    RunOptions options;
    options.directory = scratch.path();
    options.stdin_path = scratch / "stdin";
    // The shell reads on from where the tool left standard input.
    const RunResult result = run_program("/bin/sh", {"-c", "\"$0\" con: out.txt; cat", SEVENBIT_PROGRAM}, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "rest\n");
    EXPECT_EQ(read_file(scratch / "out.txt"), "a\r\nb");

    // Without the mark, input ends at the end of the file.
    write_file(scratch / "stdin", "no end mark\r\n");
    EXPECT_EQ(run({"CON:", "out.txt"}, stdin_from(scratch / "stdin")).status, 0);
    EXPECT_EQ(read_file(scratch / "out.txt"), "no end mark\r\n");
}

TEST_F(SevenBitTest, ConsoleOutputAddsACarriageReturnBeforeEveryLineFeed) {
    write_file(scratch / "in.txt", "a\r\nb\n\xe1\r");
    const RunResult result = run({"in.txt", "Con:"});
    // The filter acts first: the lone LF is already a dot and gains no CR, while the LF of the
    // kept pair gains a second one. \xe1 becomes a.
    EXPECT_EQ(result.out, "a\r\r\nb.a.");
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(file_exists(scratch / "Con:"));
}

TEST_F(SevenBitTest, ThePrinterAsInputIsEmpty) {
    for (const char* name : {"PRN:", "lst:"}) {
        const RunResult result = run({name, "out.txt"});
        EXPECT_EQ(result.status, 0) << name;
        EXPECT_EQ(read_file(scratch / "out.txt"), "") << name;
    }
}

TEST_F(SevenBitTest, PrinterOutputGoesUnchangedToTheSpooler) {
    install_fake_lp(0);
    write_file(scratch / "in.txt", "line one\r\nline\ttwo\n");
    const RunResult result = run({"in.txt", "LST:"}, with_fake_lp());
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    // Unlike the console, the printer gets no added CR; the final dot is the lone LF, filtered as
    // for a file.
    EXPECT_EQ(read_file(scratch / "job"), "line one\r\nline\ttwo.");
    EXPECT_EQ(read_file(scratch / "job.args"), "-s\n");
}

TEST_F(SevenBitTest, AFailingOrMissingSpoolerIsAFailedOutput) {
    write_file(scratch / "in.txt", "page\r\n");
    install_fake_lp(3);
    const RunResult failing = run({"in.txt", "PRN:"}, with_fake_lp());
    // The message goes to standard output and repeats the name as it was typed; lp's status 3
    // becomes the tool's status 1.
    EXPECT_EQ(failing.out, "\r\nCannot write output file PRN:\r\n");
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(read_file(scratch / "job"), "page\r\n");

    // PATH names a folder that does not exist, so no lp can be found. The tool itself still
    // starts, as execve does not search PATH.
    const RunResult missing = run({"in.txt", "PRN:"}, with_environment({"PATH=" + (scratch / "nowhere")}));
    EXPECT_EQ(missing.out, "\r\nCannot write output file PRN:\r\n");
    EXPECT_EQ(missing.status, 1);
}

} // namespace
