// Conversion in place against a hostile neighbour and a careless user, on
// the real system: a name swapped for a link while the tool runs, access
// that must be kept and never widened, and signals that end the run. Each
// case is made deterministic by stopping the tool at a chosen system call
// (strace), never by racing it.
#include "program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// Ids that no account on the machine needs: setpriv runs the tool under
// them without a user being made.
constexpr unsigned OTHER_USER = 48121;
constexpr unsigned SHARED_GROUP = 48122;
constexpr unsigned OTHER_GROUP = 48123;

const std::string ORIGINAL = "ab\xe9\r\n";
const std::string CONVERTED = "abi\r\n";

class InPlaceTest : public ScratchTest {
protected:
    void SetUp() override {
        // Another user must be able to reach the folder.
        ASSERT_EQ(chmod(scratch.path().c_str(), 0777), 0);
        write_file(scratch / "f.txt", ORIGINAL);
    }
    RunResult shell(const std::string& script) { return ScratchTest::shell(script, SEVENBIT_PROGRAM); }
    RunResult as_other_user(unsigned group, const std::vector<std::string>& tool_arguments) {
        std::vector<std::string> arguments{"--reuid=" + std::to_string(OTHER_USER),
                                           "--regid=" + std::to_string(OTHER_GROUP),
                                           "--groups=" + std::to_string(group), SEVENBIT_PROGRAM};
        arguments.insert(arguments.end(), tool_arguments.begin(), tool_arguments.end());
        return run("/usr/bin/setpriv", arguments);
    }
    std::vector<std::string> names() { return scratch.names(); }
    struct stat status_of(const std::string& name) {
        struct stat status {};
        EXPECT_EQ(lstat((scratch / name).c_str(), &status), 0) << name;
        return status;
    }
    void skip_unless_tracing() {
        if (!have("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
        if (run("/usr/bin/strace", {"-o", "/dev/null", "/bin/true"}).status != 0) {
            GTEST_SKIP() << "strace cannot trace here (no ptrace)";
        }
    }
};

// The name becomes a link to a file only its owner may read (root's, when
// root runs the tool in a folder others may write) at the moment the tool
// has opened it. The tool reads what it opened, and the rename replaces
// the link itself: the file behind it is neither read nor changed.
TEST_F(InPlaceTest, ANameSwappedForALinkAfterTheOpenChangesNothingBehindIt) {
    skip_unless_tracing();
    write_file(scratch / "secret", "root's \xe9\n");
    ASSERT_EQ(chmod((scratch / "secret").c_str(), 0600), 0);
    const RunResult result = shell(
        "strace -o trace.log -P \"$PWD/f.txt\" -e trace=openat -e inject=openat:signal=SIGSTOP:when=1 "
        "\"$0\" -i \"$PWD/f.txt\" & tracer=$!; "
        "for i in $(seq 1000); do grep -q 'stopped by SIGSTOP' trace.log 2>/dev/null && break; sleep 0.01; done; "
        "rm f.txt; ln -s secret f.txt; "
        "kill -CONT $(cat /proc/$tracer/task/$tracer/children); wait $tracer; echo $?");
    EXPECT_EQ(result.out, "0\n");
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(S_ISLNK(status_of("f.txt").st_mode));
    EXPECT_EQ(hex(read_file(scratch / "f.txt")), hex(CONVERTED));
    EXPECT_EQ(hex(read_file(scratch / "secret")), hex("root's \xe9\n"));
    EXPECT_EQ(status_of("secret").st_mode & 07777, 0600u);
    EXPECT_EQ(names(), (std::vector<std::string>{"f.txt", "secret", "trace.log"}));
}

// Owner, group and mode: kept where they can be, and a file whose group
// would change while the group has access is refused and left as it was.
// (GNU sed -i replaces the last kind all the same, under the runner's group.)
TEST_F(InPlaceTest, OwnerGroupAndModeAreKeptOrTheFileIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of other users";
    if (!have("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is not installed";
    struct Case {
        const char* what;
        unsigned runner_group; // the other user's extra group
        unsigned file_mode;
        std::string err;
        unsigned owner, group, mode; // after the run
        std::string bytes;
    };
    const Case cases[] = {
        {"a group member who is not the owner", SHARED_GROUP, 0660, "", OTHER_USER, SHARED_GROUP, 0660, CONVERTED},
        {"no member, the group has access", OTHER_GROUP, 0666,
         "sevenbit: f.txt: Cannot give the replacement the file's group\n", 0, SHARED_GROUP, 0666, ORIGINAL},
        {"no member, the group has none", OTHER_GROUP, 0606, "", OTHER_USER, OTHER_GROUP, 0606, CONVERTED},
    };
    for (const Case& c : cases) {
        write_file(scratch / "f.txt", ORIGINAL);
        ASSERT_EQ(chown((scratch / "f.txt").c_str(), 0, SHARED_GROUP), 0);
        ASSERT_EQ(chmod((scratch / "f.txt").c_str(), c.file_mode), 0);
        const RunResult result = as_other_user(c.runner_group, {"-i", "f.txt"});
        EXPECT_EQ(result.err, c.err) << c.what;
        EXPECT_EQ(result.status, c.err.empty() ? 0 : 1) << c.what;
        const struct stat after = status_of("f.txt");
        EXPECT_EQ(after.st_uid, c.owner) << c.what;
        EXPECT_EQ(after.st_gid, c.group) << c.what;
        EXPECT_EQ(after.st_mode & 07777, c.mode) << c.what;
        EXPECT_EQ(hex(read_file(scratch / "f.txt")), hex(c.bytes)) << c.what;
        EXPECT_EQ(names(), std::vector<std::string>{"f.txt"}) << c.what;
    }
    // Root keeps the owner too, and the set-group-id bit that a change of
    // owner clears.
    ASSERT_EQ(chown((scratch / "f.txt").c_str(), OTHER_USER, SHARED_GROUP), 0);
    ASSERT_EQ(chmod((scratch / "f.txt").c_str(), 02640), 0);
    EXPECT_EQ(run(SEVENBIT_PROGRAM, {"-i", "f.txt"}).status, 0);
    const struct stat after = status_of("f.txt");
    EXPECT_EQ(after.st_uid, OTHER_USER);
    EXPECT_EQ(after.st_gid, SHARED_GROUP);
    EXPECT_EQ(after.st_mode & 07777, 02640u);
}

// An access list whose mask lets a named user in while the owning group has
// nothing, and a user attribute: both come through whole, and the group
// gains nothing.
TEST_F(InPlaceTest, AccessListsAndExtendedAttributesAreCopied) {
    if (!have("/usr/bin/setfacl") || !have("/usr/bin/getfacl")) GTEST_SKIP() << "the acl package is not installed";
    ASSERT_EQ(chmod((scratch / "f.txt").c_str(), 0600), 0);
    if (run("/usr/bin/setfacl", {"-m", "g::---,u:" + std::to_string(OTHER_USER) + ":rw-", "f.txt"}).status != 0) {
        GTEST_SKIP() << "the file system of " << scratch.path() << " has no access lists";
    }
    const char note[] = "kept";
    if (setxattr((scratch / "f.txt").c_str(), "user.note", note, 4, 0) != 0) {
        GTEST_SKIP() << "the file system of " << scratch.path() << " has no user attributes";
    }
    const std::string before = run("/usr/bin/getfacl", {"-c", "f.txt"}).out;
    ASSERT_NE(before.find("group::---"), std::string::npos) << before;
    const RunResult result = run(SEVENBIT_PROGRAM, {"-i", "f.txt"});
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(hex(read_file(scratch / "f.txt")), hex(CONVERTED));
    EXPECT_EQ(run("/usr/bin/getfacl", {"-c", "f.txt"}).out, before);
    char value[16] = {};
    EXPECT_EQ(getxattr((scratch / "f.txt").c_str(), "user.note", value, sizeof value), 4);
    EXPECT_EQ(std::string(value), "kept");
    EXPECT_EQ(status_of("f.txt").st_mode & 07777, 0660u) << "the group bits are the mask rw-";
}

// Every signal that ends a process by default and can be caught, sent at
// the first write into the replacement: the run ends by that signal, the
// original is whole and no replacement is left. (GNU sed -i leaves its
// temporary file behind, SIGTERM included.)
TEST_F(InPlaceTest, EveryEndingSignalTakesTheReplacementWithIt) {
    skip_unless_tracing();
    const int ending[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
                          SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGXCPU, SIGVTALRM,
                          SIGPROF, SIGIO,   SIGPWR,  SIGSYS,  SIGSTKFLT, SIGRTMIN, SIGRTMAX};
    for (const int signal_number : ending) {
        const std::string number = std::to_string(signal_number);
        const RunResult result =
            run("/usr/bin/prlimit", {"--core=0", "/usr/bin/strace", "-o", "/dev/null", "-e", "trace=write", "-e",
                                     "inject=write:signal=" + number + ":when=1", SEVENBIT_PROGRAM, "-i", "f.txt"});
        EXPECT_EQ(result.signal, signal_number) << "signal " << number << ", status " << result.status;
        EXPECT_EQ(hex(read_file(scratch / "f.txt")), hex(ORIGINAL)) << "signal " << number;
        EXPECT_EQ(names(), std::vector<std::string>{"f.txt"}) << "signal " << number;
    }
}

} // namespace
