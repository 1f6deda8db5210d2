/*
 * Starts a program in a forked child, feeds it from a file, and collects its output and errors
 * through two pipes until both reach their end; only then is the child reaped and its exit status,
 * signal and peak memory recorded. The scratch directory and the small file helpers around it let
 * a test lay out input files, run a program among them and look at what it left behind.
 */
#include "program_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A bare NAME has no '=', so find gives npos and substr keeps the whole word as the name. With
// "LPDEST" the inherited LPDEST=... is dropped by the first loop and nothing is added by the
// second; "PATH=/x" drops the old PATH and adds the new one.
std::vector<std::string> merged_environment(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& override : overrides) replaced |= override.substr(0, override.find('=')) == name;
        if (!replaced) entries.push_back(text);
    }
    for (const std::string& override : overrides) {
        if (override.find('=') != std::string::npos) entries.push_back(override);
    }
    return entries;
}

// Runs in the child between fork and execve, so a failure leaves by _exit: exit would flush stdio
// buffers copied from the test process and run its exit handlers.
void redirect(const std::string& path, int flags, int target) {
    const int descriptor = open(path.c_str(), flags, 0666);
    if (descriptor < 0 || dup2(descriptor, target) < 0) _exit(126);
    close(descriptor);
}

} // namespace

RunResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                      const RunOptions& options) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv and envp point into words and environment, so neither vector may change from here until
    // execve.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = merged_environment(options.environment);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        // Comes before the redirections and execve, so relative paths for the input, the output
        // and the program itself are resolved in options.directory. A failed setup ends with
        // status 126, a failed execve with 127; the caller sees both as ordinary exit statuses.
        if (chdir(options.directory.c_str()) != 0) _exit(126);
        redirect(options.stdin_path, O_RDONLY, STDIN_FILENO);
        if (options.close_stdout) {
            close(STDOUT_FILENO);
        } else if (!options.stdout_path.empty()) {
            redirect(options.stdout_path, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
        } else {
            dup2(out_pipe[1], STDOUT_FILENO);
        }
        dup2(err_pipe[1], STDERR_FILENO);
        for (int descriptor : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(descriptor);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // While the parent held a write end, read would not report the end of the stream and the loop
    // below would not finish.
    close(out_pipe[1]);
    close(err_pipe[1]);

    RunResult result;
    pollfd streams[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open_streams = 2;
    // Both pipes are drained together, because a program blocked on a full error pipe would hang
    // if only its output were being read. When stdout is closed or goes to a file, its pipe has no
    // writer left, ends at once, and result.out stays empty.
    while (open_streams > 0) {
        if (poll(streams, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int index = 0; index < 2; ++index) {
            // Tests for any event, not just POLLIN, since a closed pipe may report only POLLHUP;
            // the read then returns 0 and retires the stream. poll skips an entry whose fd is -1.
            if (streams[index].fd < 0 || streams[index].revents == 0) continue;
            char block[65536];
            const ssize_t got = read(streams[index].fd, block, sizeof block);
            if (got > 0) {
                sinks[index]->append(block, static_cast<size_t>(got));
            } else {
                close(streams[index].fd);
                streams[index].fd = -1;
                --open_streams;
            }
        }
    }
    int status = 0;
    struct rusage usage {};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.peak_kib = usage.ru_maxrss;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

ScratchDirectory::ScratchDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/prgtools-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so path_ is taken from pattern
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDirectory::names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, just as an empty file does; file_exists
// tells them apart.
std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool have(const char* program) { return access(program, X_OK) == 0; }

bool file_exists(const std::string& path) {
    struct stat status;
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    return lstat(path.c_str(), &status) == 0;
}
