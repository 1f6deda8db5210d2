// PRN: and LST: against a real print spooler. Each test starts its own CUPS
// server under a scratch folder, reached only through a domain socket there,
// with one queue that writes every job it prints into a file; the tools find
// it as any user's lp would, through CUPS_SERVER and PRINTER.
#include "program_run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* QUEUE = "prgtools"; // not "lp": CUPS takes PRINTER=lp for no choice at all
constexpr int WAIT_LIMIT_MS = 10000;
constexpr const char* PASS_THROUGH_FILTER = "/usr/lib/cups/filter/gziptoany";

// The administration programs live in sbin, which a user's PATH may lack.
std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = std::string(path != nullptr ? path : "") + ":/usr/sbin:/sbin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

long milliseconds_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// Asks again and again until `done` holds or the limit has passed; the pause
// only spares the processor, the answer decides.
template <typename Check>
bool eventually(Check done) {
    const long deadline = milliseconds_now() + WAIT_LIMIT_MS;
    for (;;) {
        if (done()) return true;
        if (milliseconds_now() > deadline) return false;
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

size_t count_lines(const std::string& text) {
    size_t lines = 0;
    for (char byte : text) lines += byte == '\n';
    return lines;
}

// A queue whose only filter is CUPS's own pass-through copier, for every
// type of document. A raw queue (lpadmin -m raw) would seem the obvious
// choice, but CUPS 2.4 starts no process at all for a one-document job on a
// raw queue with a file device, and the file never receives a byte.
constexpr const char* PASS_THROUGH_PPD = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PRGTOOLS.PPD"
*Manufacturer: "prgtools"
*Product: "(pass-through)"
*ModelName: "prgtools pass-through"
*ShortNickName: "prgtools pass-through"
*NickName: "prgtools pass-through"
*PSVersion: "(3010.000) 0"
*cupsFilter: "*/* 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
)ppd";

// One cupsd, run in the foreground as our child, with its configuration,
// state, spool, cache and logs in a folder of its own. It is stopped when
// this object goes, and it ends by itself should this process die first.
class PrivateSpooler {
public:
    PrivateSpooler() = default;
    PrivateSpooler(const PrivateSpooler&) = delete;
    PrivateSpooler& operator=(const PrivateSpooler&) = delete;
    ~PrivateSpooler() { stop(); }

    // Starts the server and waits until it answers. Returns an empty string,
    // or why it did not start (the server is then not running).
    std::string start(const std::string& folder, const std::string& cupsd) {
        folder_ = folder;
        // Only this user may reach the socket in "control": the server, as
        // root, would write any file that a client named as a device.
        if (mkdir(folder.c_str(), 0755) != 0) return "cannot make " + folder;
        for (const char* name : {"control", "conf", "state", "spool", "cache", "log", "tmp"}) {
            if (mkdir((folder + "/" + name).c_str(), std::string(name) == "control" ? 0700 : 0755) != 0) {
                return "cannot make " + folder + "/" + name;
            }
        }
        socket_ = folder + "/control/cups.sock";
        if (socket_.size() >= sizeof(sockaddr_un{}.sun_path)) return "the socket path " + socket_ + " is too long";
        write_file(folder + "/conf/cupsd.conf", "Listen " + socket_ + "\n"
            "LogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  JobPrivateAccess default\n  JobPrivateValues default\n"
            "  SubscriptionPrivateAccess default\n  SubscriptionPrivateValues default\n"
            "  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n");
        write_file(folder + "/conf/cups-files.conf", "FileDevice Yes\n"
            "ServerRoot " + folder + "/conf\nStateDir " + folder + "/state\nRequestRoot " + folder + "/spool\n"
            "CacheDir " + folder + "/cache\nTempDir " + folder + "/tmp\n"
            "AccessLog " + folder + "/log/access_log\nErrorLog " + folder + "/log/error_log\n"
            "PageLog " + folder + "/log/page_log\n");

        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ < 0) return "cannot fork";
        if (pid_ == 0) {
            // The server must not outlive a test that crashed.
            if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(126);
            const int log = open((folder + "/log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int none = open("/dev/null", O_RDONLY);
            if (log < 0 || none < 0 || dup2(none, 0) < 0 || dup2(log, 1) < 0 || dup2(log, 2) < 0) _exit(126);
            const std::string conf = folder + "/conf/cupsd.conf", files = folder + "/conf/cups-files.conf";
            execl(cupsd.c_str(), "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        bool ended = false;
        const bool answers = eventually([&] {
            int status = 0;
            ended = waitpid(pid_, &status, WNOHANG) == pid_;
            return ended || admin("lpstat", {"-r"}).out == "scheduler is running\n";
        });
        if (answers && !ended) return "";
        if (ended) pid_ = -1;
        stop();
        return std::string(ended ? "cupsd ended at start" : "cupsd did not answer in time") + ": " +
               read_file(folder + "/log/cupsd.out") + read_file(folder + "/log/error_log");
    }

    // Runs a CUPS client or administration program against this server.
    RunResult admin(const std::string& name, const std::vector<std::string>& arguments) const {
        return run_program(find_program(name), arguments, with_environment({"CUPS_SERVER=" + socket_, "LC_ALL=C"}));
    }

    // The number of jobs the queue holds: "completed", "not-completed" or "all".
    size_t jobs(const std::string& which) const {
        return count_lines(admin("lpstat", {"-W", which, "-o", QUEUE}).out);
    }

    const std::string& socket() const { return socket_; }
    std::string log() const { return read_file(folder_ + "/log/error_log"); }

private:
    void stop() {
        if (pid_ < 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        if (!eventually([&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

    std::string folder_;
    std::string socket_;
    pid_t pid_ = -1;
};

class SpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string cupsd = find_program("cupsd");
        if (cupsd.empty()) GTEST_SKIP() << "cupsd is not installed (apt-get install cups-daemon)";
        for (const char* client : {"lp", "lpstat", "lpadmin", "cupsdisable", "cupsenable", "cupsreject"}) {
            if (find_program(client).empty()) GTEST_SKIP() << client << " is not installed (apt-get install cups-client)";
        }
        if (access(PASS_THROUGH_FILTER, X_OK) != 0) {
            GTEST_SKIP() << PASS_THROUGH_FILTER << " is not installed (apt-get install cups-core-drivers)";
        }
        // As root the server runs its filters as the lp user, who must pass
        // through this folder to read the jobs it holds.
        if (geteuid() == 0) {
            ASSERT_EQ(chmod(scratch.path().c_str(), 0711), 0);
        }
        const std::string failure = spooler.start(scratch / "cups", cupsd);
        if (!failure.empty()) GTEST_SKIP() << "the print server cannot start here: " << failure;
        write_file(scratch / "queue.ppd", PASS_THROUGH_PPD);
        const RunResult added =
            spooler.admin("lpadmin", {"-p", QUEUE, "-E", "-v", "file://" + (scratch / "printed"), "-P", scratch / "queue.ppd"});
        ASSERT_EQ(added.status, 0) << added.out << added.err;
    }

    // Runs a tool whose lp asks `server` (by default our own) to print on `destination`.
    RunResult run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& destination = QUEUE, std::string server = "") {
        if (server.empty()) server = spooler.socket();
        // LPDEST would win over PRINTER, so it goes.
        RunOptions options = with_environment({"CUPS_SERVER=" + server, "PRINTER=" + destination, "LPDEST"});
        options.directory = scratch.path();
        return run_program(program, arguments, options);
    }

    // Waits until the queue has printed `count` jobs in all and holds no
    // other, and returns what the last one printed.
    std::string printed_after(size_t count) {
        const bool done = eventually([&] { return spooler.jobs("completed") >= count; });
        EXPECT_TRUE(done) << "the spooler did not print in time:\n" << spooler.log();
        EXPECT_EQ(spooler.jobs("completed"), count) << "jobs printed";
        EXPECT_EQ(spooler.jobs("not-completed"), 0u) << "jobs still held";
        return read_file(scratch / "printed");
    }

    ScratchDirectory scratch; // declared first, so that it outlives the server
    PrivateSpooler spooler;
};

TEST_F(SpoolerTest, PrnAndLstHandTheWholeOutputToTheQueueAsOneJob) {
    std::string seven_input = "Caf\xe9 \xc1\xa0\xfe\t\x89|\r\n\n\r\rA\r\x8a\x8d\n\x1a" "after";
    seven_input += std::string("\x00\x7f\x80\xff\r", 5);
    write_file(scratch / "seven.in", seven_input);
    const RunResult seven = run(SEVENBIT_PROGRAM, {"seven.in", "PRN:"});
    EXPECT_EQ(seven.out, "");
    EXPECT_EQ(seven.err, "");
    EXPECT_EQ(seven.status, 0);
    EXPECT_EQ(hex(printed_after(1)), hex("Cafi A ~\t\t|\r\n...A.....after....."));

    write_file(scratch / "trim.in", "* heading\r\n  \t? \"caf\xe9\"\r\n\t\t* indented note\n"
                                    "x = 1\t\x1a\x80\xff\r\n   \n\r\n  lone\rcr\n**\n  no LF at the end");
    const RunResult trim = run(PRGTRIM_PROGRAM, {"trim.in", "lst:"});
    EXPECT_EQ(trim.out, "");
    EXPECT_EQ(trim.err, "");
    EXPECT_EQ(trim.status, 0);
    EXPECT_EQ(hex(printed_after(2)), hex("? \"caf\xe9\"\r\nx = 1\t\x1a\x80\xff\r\n\n\r\nlone\rcr\nno LF at the end"));

    // Far more than the host's spool block and a pipe's worth, with every
    // byte value but NUL in its code lines.
    std::string large;
    for (int line = 0; large.size() < 3 * 1024 * 1024; ++line) {
        large += std::string(static_cast<size_t>(line % 5), line % 2 == 0 ? ' ' : '\t');
        large += line % 7 == 0 ? "* a note\r\n" : "";
        for (int byte = 1 + line % 3; byte < 256; byte += 3) large += byte == '\n' ? '\r' : static_cast<char>(byte);
        large += "\r\n";
    }
    write_file(scratch / "large.in", large);
    ASSERT_EQ(run(PRGTRIM_PROGRAM, {"large.in", "large.out"}).status, 0);
    const RunResult big = run(PRGTRIM_PROGRAM, {"large.in", "PRN:"});
    EXPECT_EQ(big.out, "");
    EXPECT_EQ(big.status, 0);
    const std::string printed = printed_after(3);
    const std::string expected = read_file(scratch / "large.out");
    EXPECT_EQ(printed.size(), expected.size());
    EXPECT_TRUE(printed == expected) << "the printed job differs from the same output written to a file";
}

TEST_F(SpoolerTest, AStoppedQueueAMissingQueueOrNoServerIsAFailedOutput) {
    write_file(scratch / "in.txt", "page\r\n");
    ASSERT_EQ(spooler.admin("cupsdisable", {QUEUE}).status, 0);
    ASSERT_EQ(spooler.admin("cupsreject", {QUEUE}).status, 0);
    struct Case {
        const char* what;
        std::string program;
        const char* printer;
        std::string destination;
    };
    const Case cases[] = {
        {"a stopped queue", SEVENBIT_PROGRAM, "PRN:", QUEUE},
        {"a stopped queue", PRGTRIM_PROGRAM, "LST:", QUEUE},
        {"no such queue", SEVENBIT_PROGRAM, "PRN:", "no-such-queue"},
        {"no such queue", PRGTRIM_PROGRAM, "LST:", "no-such-queue"},
    };
    for (const Case& one : cases) {
        const RunResult result = run(one.program, {"in.txt", one.printer}, one.destination);
        EXPECT_EQ(result.out, std::string("\r\nCannot write output file ") + one.printer + "\r\n") << one.what;
        EXPECT_EQ(result.status, 1) << one.what;
        EXPECT_NE(result.err, "") << one.what << ": lp's reason is on standard error";
    }
    // No server at all behind the name the clients are given.
    const RunResult unreachable = run(SEVENBIT_PROGRAM, {"in.txt", "PRN:"}, QUEUE, scratch / "no-server.sock");
    EXPECT_EQ(unreachable.out, "\r\nCannot write output file PRN:\r\n");
    EXPECT_EQ(unreachable.status, 1);

    EXPECT_EQ(spooler.jobs("all"), 0u) << "no job may reach the queue";
    EXPECT_FALSE(file_exists(scratch / "printed"));
}

TEST_F(SpoolerTest, AQueueThatIsHeldButAcceptsJobsKeepsTheJobUntilItIsStarted) {
    write_file(scratch / "in.txt", "held\r\npage\r\n");
    ASSERT_EQ(spooler.admin("cupsdisable", {QUEUE}).status, 0);
    const RunResult held = run(SEVENBIT_PROGRAM, {"in.txt", "PRN:"});
    EXPECT_EQ(held.out, "");
    EXPECT_EQ(held.status, 0);
    EXPECT_EQ(spooler.jobs("not-completed"), 1u);
    EXPECT_FALSE(file_exists(scratch / "printed"));

    ASSERT_EQ(spooler.admin("cupsenable", {QUEUE}).status, 0);
    EXPECT_EQ(printed_after(1), "held\r\npage\r\n");
}

} // namespace
