// The POSIX host. Like an operating system's own cache it reads ahead and
// writes behind in large blocks, so that the stream layer's small transfers
// cost no system call each, and it delivers everything it took before the
// process ends.
#include "host.h"
#include "block_host.h"
#include "posix_host.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr size_t CONSOLE_BLOCK = 64 * 1024;
constexpr size_t PRINTER_BLOCK = 16 * 1024;

int failed_with(int error);

using Outflow = host_blocks::Outflow<Posix>;
using HostFile = host_blocks::HostFile<Posix>;
using host_blocks::deliver;
using host_blocks::FILE_COUNT;
using host_blocks::FILE_STRIDE;
using host_blocks::put;

bool write_all(int descriptor, const unsigned char* bytes, size_t count);

int argument_count = 0;
char** argument_list = nullptr;

unsigned char console_in_block[CONSOLE_BLOCK + HOST_SLACK];
unsigned char console_out_block[CONSOLE_BLOCK + HOST_SLACK];
unsigned char printer_block[PRINTER_BLOCK];
Outflow printer{printer_block, PRINTER_BLOCK, 0, 0, write_all};
int printer_spool = -1; // the print job's file while one is open
bool printer_failed = false;

// The reason for the latest failure, for host_failure_reason.
const char* failure_reason = "";
char spooler_reason[64];

int failed_with(int error) {
    failure_reason = std::strerror(error != 0 ? error : EIO);
    return -1;
}

bool refused_with(int error) {
    (void)failed_with(error);
    return false;
}

bool write_all(int descriptor, const unsigned char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that takes nothing would take nothing again.
            if (written == 0) errno = EIO;
            return false;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

HostFile* host_file(int file) { return host_blocks::find_file(block_files, file); }

int adopt(int descriptor) {
    if (descriptor < 0) return failed_with(errno);
    return host_blocks::adopt(block_files, descriptor, write_all);
}

int open_retrying(const char* name, int flags, mode_t mode = 0) {
    int descriptor;
    do descriptor = open(name, flags | O_CLOEXEC | O_NOCTTY, mode);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// A closed standard descriptor is filled with /dev/null opened the wrong
// way round, so that it stays unusable and no file opened later takes it.
void guard_standard_descriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) continue;
        const int filler = open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (filler >= 0 && filler != descriptor) close(filler);
    }
}

int open_spool() {
    const char* directory = std::getenv("TMPDIR");
    if (directory == nullptr || directory[0] == '\0') directory = "/tmp";
    char path[4096];
    const int descriptor = posix_make_unique_file(path, sizeof path, directory, std::strlen(directory), "/print-XXXXXX");
    if (descriptor >= 0) unlink(path); // the job lives on in the descriptor alone
    return descriptor;
}

// Runs "lp -s" with the spool file as its standard input and its standard
// output sent to our standard error, so nothing of it mixes with console
// data. Returns false with a reason of its own when lp cannot be run or
// does not end well.
bool hand_to_spooler(int spool) {
    if (lseek(spool, 0, SEEK_SET) != 0) return refused_with(errno);
    posix_spawn_file_actions_t actions;
    int error = posix_spawn_file_actions_init(&actions);
    if (error != 0) return refused_with(error);
    error = posix_spawn_file_actions_adddup2(&actions, spool, STDIN_FILENO);
    if (error == 0) error = posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    char lp[] = "lp";
    char silent[] = "-s";
    char* command[] = {lp, silent, nullptr};
    pid_t child = -1;
    if (error == 0) error = posix_spawnp(&child, lp, &actions, nullptr, command, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return refused_with(error);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return refused_with(errno);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    const bool exited = WIFEXITED(status);
    std::snprintf(spooler_reason, sizeof spooler_reason, exited ? "lp ended with status %d" : "lp ended by signal %d",
                  exited ? WEXITSTATUS(status) : WTERMSIG(status));
    failure_reason = spooler_reason;
    return false;
}

} // namespace

host_blocks::FileTable<Posix> block_files;
host_blocks::Console<Posix> block_console{STDIN_FILENO,
                                         STDOUT_FILENO,
                                         {console_in_block, CONSOLE_BLOCK, 0, 0},
                                         {console_out_block, CONSOLE_BLOCK, 0, 0, write_all}};

int posix_adopt(int descriptor) { return adopt(descriptor); }
int posix_failed_with(int error) { return failed_with(error); }
void posix_failed_because(const char* reason) { failure_reason = reason; }

void host_start(int count, char** arguments) {
    argument_count = count;
    argument_list = arguments;
    guard_standard_descriptors();
    // A file-size limit then shows as a failed write, not a killed process.
    signal(SIGXFSZ, SIG_IGN);
}

int host_reserve_memory() {
    if (block_files.blocks != nullptr) return 0;
    void* memory = mmap(nullptr, FILE_COUNT * FILE_STRIDE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return -1;
    block_files.blocks = static_cast<unsigned char*>(memory);
    return 0;
}

const char* host_command_tail() { return nullptr; }
int host_argument_count() { return argument_count; }
const char* const* host_arguments() { return argument_list; }

int host_open(const char* name, HostAccess access) {
    // A file about to be replaced is read from the one descriptor that it
    // was checked by, never looked up again.
    if (access == HostAccess::READ) {
        if (const int original = posix_take_original(name); original >= 0) return adopt(original);
    }
    const int descriptor = open_retrying(name, access == HostAccess::READ ? O_RDONLY : O_WRONLY);
    struct stat status;
    if (descriptor >= 0 && (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode))) {
        close(descriptor);
        return failed_with(EISDIR);
    }
    return adopt(descriptor);
}

int host_create(const char* name) { return adopt(open_retrying(name, O_WRONLY | O_CREAT, 0666)); }

int host_cut(int file) {
    HostFile* host = host_file(file);
    if (host == nullptr) return failed_with(EBADF);
    // After a failed delivery the descriptor stands at the end of what the
    // system took, and the cut goes there, so no old byte follows new ones.
    const bool delivered = deliver(host->out, host->handle);
    struct stat status;
    if (fstat(host->handle, &status) != 0) return failed_with(delivered ? errno : host->out.error);
    if (!S_ISREG(status.st_mode)) return delivered ? 0 : failed_with(host->out.error);
    const off_t end = lseek(host->handle, 0, SEEK_CUR);
    int result = end < 0 ? -1 : 0;
    if (result == 0) {
        do result = ftruncate(host->handle, end);
        while (result < 0 && errno == EINTR);
    }
    if (!delivered) return failed_with(host->out.error);
    return result < 0 ? failed_with(errno) : 0;
}

int host_same_file(int first, int second) {
    HostFile* one = host_file(first);
    HostFile* other = host_file(second);
    struct stat one_status, other_status;
    if (one == nullptr || other == nullptr || fstat(one->handle, &one_status) != 0 ||
        fstat(other->handle, &other_status) != 0) {
        return 0;
    }
    return S_ISREG(one_status.st_mode) && one_status.st_dev == other_status.st_dev &&
                   one_status.st_ino == other_status.st_ino
               ? 1
               : 0;
}

int host_output_is_input(const char* input) {
    struct stat output, same;
    if (fstat(STDOUT_FILENO, &output) != 0 || !S_ISREG(output.st_mode)) return 0;
    const int looked = input == nullptr ? fstat(STDIN_FILENO, &same) : stat(input, &same);
    return looked == 0 && same.st_dev == output.st_dev && same.st_ino == output.st_ino ? 1 : 0;
}

const char* host_failure_reason() { return failure_reason; }

int host_error_write(const unsigned char* bytes, int count) {
    return write_all(STDERR_FILENO, bytes, static_cast<size_t>(count)) ? count : failed_with(errno);
}

int host_printer_write(const unsigned char* bytes, int count) {
    if (printer_failed) return -1;
    if (printer_spool < 0) {
        printer_spool = open_spool();
        printer.held = 0;
        printer.error = 0;
        if (printer_spool < 0) (void)failed_with(errno);
    }
    if (printer_spool < 0 || put(printer, printer_spool, bytes, count) < 0) {
        printer_failed = true;
        return -1;
    }
    return count;
}

int host_printer_close() {
    bool handed = !printer_failed;
    if (printer_spool >= 0) {
        handed = handed && (deliver(printer, printer_spool) || refused_with(printer.error)) &&
                 hand_to_spooler(printer_spool);
        close(printer_spool);
        printer_spool = -1;
    }
    printer_failed = false;
    return handed ? 0 : -1;
}

void host_end(int status) {
    bool failed = false;
    for (HostFile& host : block_files.files) {
        if (host.in_use && host.out.held > 0 && !deliver(host.out, host.handle)) {
            report_failure("cannot write a file", std::strerror(host.out.error));
            failed = true;
        }
    }
    host_discard_replacement();
    if ((printer_spool >= 0 || printer_failed) && host_printer_close() < 0) {
        report_failure("cannot hand the print job to lp", failure_reason);
        failed = true;
    }
    if (!deliver(block_console.out, block_console.output)) {
        report_standard_output_failure(std::strerror(block_console.out.error));
        failed = true;
    }
    host_blocks::give_back(block_console.in, block_console.input);
    _exit(failed && status == 0 ? 1 : status);
}
