// Scale, on the real programs and through the fake host: offsets past 4 GiB,
// counts past 2^32, and lines of 100 MiB in constant memory. These take
// seconds each and carry the CTest label "slow".
#include "host_fake.h"
#include "prgtally_core.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long long FOUR_GIB = 4LL << 30;
constexpr long long HUNDRED_MIB = 100LL << 20;

void write_at(const std::string& path, long long offset, const std::string& bytes) {
    const int file = open(path.c_str(), O_WRONLY);
    ASSERT_GE(file, 0);
    ASSERT_EQ(pwrite(file, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    close(file);
}

std::string read_at(const std::string& path, long long offset, size_t size) {
    std::string bytes(size, '\0');
    const int file = open(path.c_str(), O_RDONLY);
    const ssize_t got = pread(file, bytes.data(), size, offset);
    close(file);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

long long size_of(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

TEST(Scale, AFileLargerThanFourGibKeepsItsLength) {
    if (SANITIZED) GTEST_SKIP() << "run in the plain build: the sanitizers add minutes and nothing to 64-bit offsets";
    ScratchDirectory scratch;
    const std::string in = scratch / "sparse.bin";
    write_file(in, "");
    ASSERT_EQ(truncate(in.c_str(), FOUR_GIB + 1000), 0);
    // A CR LF pair across the 4 GiB line, and a lone CR after it.
    write_at(in, FOUR_GIB - 1, "\r\n\xc1\r");
    RunOptions options;
    options.directory = scratch.path();
    const RunResult result = run_program(SEVENBIT_PROGRAM, {"sparse.bin", "out.txt"}, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(size_of(scratch / "out.txt"), FOUR_GIB + 1000);
    EXPECT_EQ(read_at(scratch / "out.txt", FOUR_GIB - 2, 6), ".\r\nA..");
    EXPECT_EQ(read_at(scratch / "out.txt", FOUR_GIB + 999, 1), ".");
}

TEST(Scale, AHundredMibLineInConstantMemory) {
    if (SANITIZED) GTEST_SKIP() << "an address-space limit cannot hold a sanitizer's shadow memory";
    if (access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "prlimit is not installed";
    ScratchDirectory scratch;
    RunOptions options;
    options.directory = scratch.path();
    // Made by the shell, so that this process never holds the line either.
    ASSERT_EQ(run_program("/bin/sh", {"-c", "{ printf '\\t '; head -c 104857600 /dev/zero | tr '\\0' x; printf '\\r\\n  *';"
                                          " head -c 104857600 /dev/zero | tr '\\0' x; echo; } > long.prg"}, options).status, 0);
    ASSERT_EQ(size_of(scratch / "long.prg"), 2 * HUNDRED_MIB + 8);
    // 24 MiB of address space in all: a tool that tried to hold the line would fail.
    const std::vector<std::string> limit = {"--as=25165824"};

    std::vector<std::string> trim = limit;
    trim.insert(trim.end(), {PRGTRIM_PROGRAM, "long.prg", "out.prg"});
    const RunResult trimmed = run_program("/usr/bin/prlimit", trim, options);
    EXPECT_EQ(trimmed.status, 0);
    EXPECT_EQ(size_of(scratch / "out.prg"), HUNDRED_MIB + 2);
    EXPECT_EQ(read_at(scratch / "out.prg", 0, 2), "xx");
    EXPECT_EQ(read_at(scratch / "out.prg", HUNDRED_MIB - 1, 3), "x\r\n");

    std::vector<std::string> tally = limit;
    tally.insert(tally.end(), {PRGTALLY_PROGRAM, "long.prg"});
    const RunResult tallied = run_program("/usr/bin/prlimit", tally, options);
    EXPECT_EQ(tallied.status, 0);
    EXPECT_NE(tallied.out.find("     1 comment lines"), std::string::npos) << tallied.out;
    EXPECT_NE(tallied.out.find("     2 total   lines"), std::string::npos) << tallied.out;
}

TEST(Scale, CountsPastTwoToTheThirtySecondStayExact) {
    if (SANITIZED) GTEST_SKIP() << "run in the plain build: the sanitizers add minutes and nothing to 64-bit counts";
    // Eight lines in every eleven bytes, one of them a comment.
    const unsigned long long repetitions = ((1ULL << 32) / 8) + 3;
    fake_host::reset();
    fake_host::put_repeated_file("huge.prg", "  *\n\n\n\n\n\nx\n", repetitions);
    const ByteStream input = open_for_reading("huge.prg");
    const LineTally tally = tally_lines(input);
    EXPECT_EQ(close_stream(input), 0);
    EXPECT_EQ(tally.total_lines, repetitions * 7);
    EXPECT_EQ(tally.comment_lines, repetitions);
}

} // namespace
