// The POSIX host. Like an operating system's own cache it reads ahead and
// writes behind in large blocks, so that the stream layer's small transfers
// cost no system call each, and it delivers everything it took before the
// process ends.
#include "host.h"

#include <cerrno>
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

constexpr int FILE_COUNT = 8; // the stream layer never holds more files open
constexpr size_t FILE_BLOCK = 128 * 1024;
constexpr size_t CONSOLE_BLOCK = 64 * 1024;
constexpr size_t PRINTER_BLOCK = 16 * 1024;
constexpr size_t USUAL_TRANSFER = 128; // what the stream layer reads and writes at a time

// Bytes written behind: held in a block, delivered in one piece.
struct Outflow {
    int descriptor;
    unsigned char* block;
    size_t capacity;
    size_t held;
    int error; // errno of the first delivery that failed; 0 while none has
};

// Bytes read ahead: [next, end) of block are not yet handed out.
struct Inflow {
    int descriptor;
    unsigned char* block;
    size_t capacity;
    size_t next;
    size_t end;
};

// A file is read or written through one block, one direction at a time.
struct HostFile {
    bool in_use;
    Inflow in;
    Outflow out;
};

int argument_count = 0;
char** argument_list = nullptr;
unsigned char* file_blocks = nullptr;
HostFile files[FILE_COUNT];

unsigned char console_in_block[CONSOLE_BLOCK];
unsigned char console_out_block[CONSOLE_BLOCK];
unsigned char printer_block[PRINTER_BLOCK];
Inflow console_in{STDIN_FILENO, console_in_block, CONSOLE_BLOCK, 0, 0};
Outflow console_out{STDOUT_FILENO, console_out_block, CONSOLE_BLOCK, 0, 0};
Outflow printer{-1, printer_block, PRINTER_BLOCK, 0, 0};
bool printer_failed = false;

bool write_all(int descriptor, const unsigned char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(descriptor, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool deliver(Outflow& out) {
    if (out.error != 0) return false;
    const size_t held = out.held;
    out.held = 0;
    if (write_all(out.descriptor, out.block, held)) return true;
    out.error = errno != 0 ? errno : EIO;
    return false;
}

int put(Outflow& out, const unsigned char* bytes, int count) {
    const auto size = static_cast<size_t>(count);
    if (out.error != 0) return -1;
    if (out.held + size > out.capacity && !deliver(out)) return -1;
    if (size > out.capacity) {
        if (write_all(out.descriptor, bytes, size)) return count;
        out.error = errno;
        return -1;
    }
    std::memcpy(out.block + out.held, bytes, size);
    out.held += size;
    return count;
}

int take(Inflow& in, unsigned char* buffer, int count) {
    if (in.next == in.end) {
        ssize_t got;
        do got = read(in.descriptor, in.block, in.capacity);
        while (got < 0 && errno == EINTR);
        if (got <= 0) return got < 0 ? -1 : 0;
        in.next = 0;
        in.end = static_cast<size_t>(got);
    }
    size_t size = in.end - in.next;
    if (size > static_cast<size_t>(count)) size = static_cast<size_t>(count);
    std::memcpy(buffer, in.block + in.next, size);
    in.next += size;
    return static_cast<int>(size);
}

// Moves the descriptor back over what was read ahead but never handed out,
// so that the file stands where its reader stopped. Not every file can seek.
void give_back(Inflow& in) {
    if (in.end > in.next) (void)lseek(in.descriptor, -static_cast<off_t>(in.end - in.next), SEEK_CUR);
    in.next = in.end = 0;
}

[[gnu::noinline]] int write_behind(HostFile& host, const unsigned char* bytes, int count) {
    give_back(host.in);
    return put(host.out, bytes, count);
}

HostFile* host_file(int file) {
    if (file < 0 || file >= FILE_COUNT || !files[file].in_use) return nullptr;
    return &files[file];
}

int adopt(int descriptor) {
    if (descriptor < 0) return -1;
    if (file_blocks == nullptr && host_reserve_memory() < 0) {
        close(descriptor);
        return -1;
    }
    for (int file = 0; file < FILE_COUNT; ++file) {
        if (files[file].in_use) continue;
        unsigned char* block = file_blocks + static_cast<size_t>(file) * FILE_BLOCK;
        files[file] = HostFile{true, {descriptor, block, FILE_BLOCK, 0, 0}, {descriptor, block, FILE_BLOCK, 0, 0}};
        return file;
    }
    close(descriptor);
    return -1;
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

void say(const char* text) { (void)write_all(STDERR_FILENO, reinterpret_cast<const unsigned char*>(text), std::strlen(text)); }

void report_failure(const char* what, int error) {
    if (argument_count > 0 && argument_list[0] != nullptr) {
        const char* slash = std::strrchr(argument_list[0], '/');
        say(slash != nullptr ? slash + 1 : argument_list[0]);
        say(": ");
    }
    say(what);
    say(": ");
    say(std::strerror(error));
    say("\n");
}

int open_spool() {
    const char* directory = std::getenv("TMPDIR");
    if (directory == nullptr || directory[0] == '\0') directory = "/tmp";
    char path[4096];
    const size_t length = std::strlen(directory);
    if (length + sizeof "/print-XXXXXX" > sizeof path) return -1;
    std::memcpy(path, directory, length);
    std::memcpy(path + length, "/print-XXXXXX", sizeof "/print-XXXXXX");
    const int descriptor = mkostemp(path, O_CLOEXEC);
    if (descriptor >= 0) unlink(path); // the job lives on in the descriptor alone
    return descriptor;
}

// Runs "lp -s" with the spool file as its standard input and its standard
// output sent to ours for errors, so nothing of it mixes with console data.
bool hand_to_spooler(int spool) {
    if (lseek(spool, 0, SEEK_SET) != 0) return false;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    bool handed = posix_spawn_file_actions_adddup2(&actions, spool, STDIN_FILENO) == 0 &&
                  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO) == 0;
    char lp[] = "lp";
    char silent[] = "-s";
    char* command[] = {lp, silent, nullptr};
    pid_t child = -1;
    handed = handed && posix_spawnp(&child, lp, &actions, nullptr, command, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!handed) return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

void host_start(int count, char** arguments) {
    argument_count = count;
    argument_list = arguments;
    guard_standard_descriptors();
    // A file-size limit then shows as a failed write, not a killed process.
    signal(SIGXFSZ, SIG_IGN);
}

int host_reserve_memory() {
    if (file_blocks != nullptr) return 0;
    void* memory = mmap(nullptr, FILE_COUNT * FILE_BLOCK, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return -1;
    file_blocks = static_cast<unsigned char*>(memory);
    return 0;
}

int host_argument_count() { return argument_count; }
const char* const* host_arguments() { return argument_list; }

int host_open(const char* name, HostAccess access) {
    const int flags = (access == HostAccess::READ ? O_RDONLY : O_WRONLY) | O_CLOEXEC | O_NOCTTY;
    int descriptor;
    do descriptor = open(name, flags);
    while (descriptor < 0 && errno == EINTR);
    struct stat status;
    if (descriptor >= 0 && (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode))) {
        close(descriptor);
        return -1;
    }
    return adopt(descriptor);
}

int host_create(const char* name) {
    int descriptor;
    do descriptor = open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    while (descriptor < 0 && errno == EINTR);
    return adopt(descriptor);
}

int host_read(int file, unsigned char* buffer, int count) {
    HostFile* host = host_file(file);
    if (host == nullptr) return -1;
    Inflow& in = host->in;
    const auto size = static_cast<size_t>(count);
    // The usual case: the bytes are read ahead already, and as many as the
    // stream layer always asks for, so the copy has a size known here.
    if (in.end - in.next >= size && host->out.held == 0) {
        if (size == USUAL_TRANSFER) {
            std::memcpy(buffer, in.block + in.next, USUAL_TRANSFER);
        } else {
            std::memcpy(buffer, in.block + in.next, size);
        }
        in.next += size;
        return count;
    }
    if (host->out.held > 0 && !deliver(host->out)) return -1;
    return take(in, buffer, count);
}

int host_write(int file, const unsigned char* bytes, int count) {
    HostFile* host = host_file(file);
    if (host == nullptr) return -1;
    Outflow& out = host->out;
    // The usual cases, kept to a few instructions: a byte of a file reached
    // with open_for_writing, or a buffer of a created one.
    const auto size = static_cast<size_t>(count);
    if (out.capacity - out.held >= size && out.error == 0 && host->in.next == host->in.end) {
        if (count == 1) {
            out.block[out.held++] = *bytes;
        } else if (size == USUAL_TRANSFER) {
            std::memcpy(out.block + out.held, bytes, USUAL_TRANSFER);
            out.held += size;
        } else {
            std::memcpy(out.block + out.held, bytes, size);
            out.held += size;
        }
        return count;
    }
    return write_behind(*host, bytes, count);
}

int host_cut(int file) {
    HostFile* host = host_file(file);
    if (host == nullptr || (host->out.held > 0 && !deliver(host->out)) || host->out.error != 0) return -1;
    struct stat status;
    if (fstat(host->out.descriptor, &status) != 0) return -1;
    if (!S_ISREG(status.st_mode)) return 0;
    const off_t end = lseek(host->out.descriptor, 0, SEEK_CUR);
    if (end < 0) return -1;
    int result;
    do result = ftruncate(host->out.descriptor, end);
    while (result < 0 && errno == EINTR);
    return result;
}

int host_close(int file) {
    HostFile* host = host_file(file);
    if (host == nullptr) return -1;
    bool closed = host->out.held == 0 || deliver(host->out);
    closed = host->out.error == 0 && closed;
    // Linux frees the descriptor even when close reports EINTR; retrying
    // could close a descriptor opened meanwhile.
    if (close(host->out.descriptor) != 0 && errno != EINTR) closed = false;
    host->in_use = false;
    return closed ? 0 : -1;
}

int host_same_file(const char* first, const char* second) {
    struct stat one, other;
    if (stat(first, &one) != 0 || stat(second, &other) != 0) return 0;
    return S_ISREG(one.st_mode) && one.st_dev == other.st_dev && one.st_ino == other.st_ino ? 1 : 0;
}

int host_console_read(unsigned char* buffer, int count) {
    // Whoever types the input sees the output that asked for it.
    if (console_in.next == console_in.end) (void)deliver(console_out);
    return take(console_in, buffer, count);
}

int host_console_write(const unsigned char* bytes, int count) { return put(console_out, bytes, count); }

int host_console_flush() { return deliver(console_out) ? 0 : -1; }

int host_printer_write(const unsigned char* bytes, int count) {
    if (printer_failed) return -1;
    if (printer.descriptor < 0) {
        printer.descriptor = open_spool();
        printer.held = 0;
        printer.error = 0;
    }
    if (printer.descriptor < 0 || put(printer, bytes, count) < 0) {
        printer_failed = true;
        return -1;
    }
    return count;
}

int host_printer_close() {
    bool handed = !printer_failed;
    if (printer.descriptor >= 0) {
        handed = handed && deliver(printer) && hand_to_spooler(printer.descriptor);
        close(printer.descriptor);
        printer.descriptor = -1;
    }
    printer_failed = false;
    return handed ? 0 : -1;
}

void host_end(int status) {
    bool failed = false;
    for (HostFile& host : files) {
        if (host.in_use && host.out.held > 0 && !deliver(host.out)) {
            report_failure("cannot write a file", host.out.error);
            failed = true;
        }
    }
    if ((printer.descriptor >= 0 || printer_failed) && host_printer_close() < 0) {
        report_failure("cannot hand the print job to lp", errno != 0 ? errno : EIO);
        failed = true;
    }
    if (!deliver(console_out)) {
        report_failure("cannot write standard output", console_out.error);
        failed = true;
    }
    give_back(console_in);
    _exit(failed && status == 0 ? 1 : status);
}
