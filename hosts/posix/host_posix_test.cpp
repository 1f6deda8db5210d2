// The POSIX host on real files in a scratch folder, and its console through
// pipes: what it promises the stream layer beyond what the programs show.
#include "host.h"
#include "host_blocks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string file_bytes(const std::string& path) {
    std::string bytes;
    const int descriptor = open(path.c_str(), O_RDONLY);
    if (descriptor < 0) return "<missing>";
    char block[4096];
    ssize_t got;
    while ((got = read(descriptor, block, sizeof block)) > 0) bytes.append(block, static_cast<size_t>(got));
    close(descriptor);
    return bytes;
}

// Counts the bytes into the room the host lends, without handing them over.
void write_held(int file, const std::string& bytes) {
    unsigned char* room = nullptr;
    ASSERT_GE(host_lend_room(file, &room), static_cast<int>(bytes.size()));
    std::memcpy(room, bytes.data(), bytes.size());
    host_count_written(file, static_cast<int>(bytes.size()));
}

int open_descriptors() {
    int count = 0;
    DIR* folder = opendir("/proc/self/fd");
    while (folder != nullptr && readdir(folder) != nullptr) ++count;
    if (folder != nullptr) closedir(folder);
    return count;
}

class PosixHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/posix-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        for (const char* name : {"a.prg", "b.prg"}) unlink((folder + "/" + name).c_str());
        rmdir(folder.c_str());
    }
    std::string path(const char* name) const { return folder + "/" + name; }
    std::string folder;
};

TEST_F(PosixHostTest, AFileClosedWithBytesStillHeldGetsThemOrSaysWhy) {
    const int file = host_create(path("a.prg").c_str());
    ASSERT_GE(file, 0);
    write_held(file, "held back\r\n");
    ASSERT_EQ(file_bytes(path("a.prg")), "") << "the bytes were to be still in the host's block";
    EXPECT_EQ(host_close(file), 0);
    EXPECT_EQ(file_bytes(path("a.prg")), "held back\r\n");

    const int full = host_open("/dev/full", HostAccess::WRITE);
    ASSERT_GE(full, 0);
    write_held(full, "nowhere to go");
    EXPECT_EQ(host_close(full), -1);
    EXPECT_STREQ(host_failure_reason(), "No space left on device");
}

TEST_F(PosixHostTest, AFullFileTableSaysSoAndKeepsNoDescriptor) {
    {
        const int file = host_create(path("a.prg").c_str());
        ASSERT_GE(file, 0);
        ASSERT_EQ(host_close(file), 0);
    }
    int files[host_blocks::FILE_COUNT];
    for (int& file : files) {
        file = host_open(path("a.prg").c_str(), HostAccess::READ);
        ASSERT_GE(file, 0);
    }
    const int before = open_descriptors();
    EXPECT_EQ(host_open(path("a.prg").c_str(), HostAccess::READ), -1);
    EXPECT_STREQ(host_failure_reason(), "Too many open files");
    EXPECT_EQ(host_create(path("b.prg").c_str()), -1);
    EXPECT_STREQ(host_failure_reason(), "Too many open files");
    EXPECT_EQ(open_descriptors(), before);
    // A place set free is taken again.
    ASSERT_EQ(host_close(files[3]), 0);
    files[3] = host_open(path("a.prg").c_str(), HostAccess::READ);
    EXPECT_GE(files[3], 0);
    for (int file : files) EXPECT_EQ(host_close(file), 0);
}

// Reads what the child writes to out until it has written text, for at
// most five seconds; what came, in any case.
std::string await(int out, const std::string& text) {
    std::string seen;
    pollfd ready{out, POLLIN, 0};
    while (seen.find(text) == std::string::npos && poll(&ready, 1, 5000) > 0) {
        char block[256];
        const ssize_t got = read(out, block, sizeof block);
        if (got <= 0) break;
        seen.append(block, static_cast<size_t>(got));
    }
    return seen;
}

// Whoever types the input has to see what asked for it: the child's prompt
// must come out while the input it waits for has not been typed yet, for a
// read and for a lent block alike.
TEST_F(PosixHostTest, ConsoleOutputIsDeliveredBeforeTheConsoleIsRead) {
    int input[2], output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        for (int descriptor : {input[0], input[1], output[0], output[1]}) close(descriptor);
        const unsigned char prompt[] = "name? ";
        unsigned char typed = 0;
        if (host_console_write(prompt, 6) != 6 || host_console_read(&typed, 1) != 1 || typed != 'y') _exit(1);
        const unsigned char again[] = "more? ";
        const unsigned char* lent = nullptr;
        if (host_console_write(again, 6) != 6 || host_console_lend_input(&lent) != 1 || lent[0] != 'z') _exit(2);
        _exit(0);
    }
    close(input[0]);
    close(output[1]);
    EXPECT_EQ(await(output[0], "name? "), "name? ");
    EXPECT_EQ(write(input[1], "y", 1), 1);
    EXPECT_EQ(await(output[0], "more? "), "more? ");
    EXPECT_EQ(write(input[1], "z", 1), 1);
    close(input[1]);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(output[0]);
}

} // namespace
