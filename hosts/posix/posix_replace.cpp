// Replacing a file in place on POSIX. The original is opened once, without
// following a link and without waiting on a FIFO or a device; everything
// known of it comes from that descriptor, so a name swapped meanwhile changes
// nothing. The replacement is made beside it, only readable by us, and gets
// the original's owner, group, extended attributes (its ACL among them) and,
// last, its mode: at no moment can anyone reach more than the original let
// them.
#include "host.h"
#include "posix_host.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <linux/limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The file host_plain_file opened, until host_open takes its descriptor.
int unclaimed_descriptor = -1;
const char* unclaimed_name = nullptr;
// What the latest original was when it was opened, and its descriptor while
// the caller reads it.
struct stat original_status;
int original_descriptor = -1;

// A file being made to replace another in place, and whether it exists.
char replacement_path[PATH_MAX + 32];
volatile sig_atomic_t replacement_exists = 0;

// Room for every attribute name of a file and for the largest value Linux keeps.
char attribute_names[XATTR_LIST_MAX];
unsigned char attribute_value[XATTR_SIZE_MAX];

bool refused_with(int error) {
    (void)posix_failed_with(error);
    return false;
}

bool refused_because(const char* reason) {
    posix_failed_because(reason);
    return false;
}

void close_unclaimed() {
    if (unclaimed_descriptor >= 0) close(unclaimed_descriptor);
    unclaimed_descriptor = -1;
    unclaimed_name = nullptr;
}

// A signal that ends the run while a replacement is being made takes the
// replacement with it, then ends the run as it would have without us.
void remove_replacement_and_end(int signal_number) {
    const int saved = errno;
    if (replacement_exists != 0) unlink(replacement_path);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    errno = saved;
}

// Signals whose default is not to end the process, or that cannot be caught.
bool ends_the_process(int signal_number) {
    for (int other : {SIGKILL, SIGSTOP, SIGCHLD, SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU, SIGURG, SIGWINCH}) {
        if (signal_number == other) return false;
    }
    return true;
}

void catch_ending_signals() {
    static bool caught = false;
    if (caught) return;
    caught = true;
    for (int signal_number = 1; signal_number <= SIGRTMAX; ++signal_number) {
        struct sigaction current;
        // A number the C library keeps for itself is refused here; a signal
        // the caller chose to ignore stays ignored.
        if (!ends_the_process(signal_number) || sigaction(signal_number, nullptr, &current) != 0 ||
            current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction handler {};
        handler.sa_handler = remove_replacement_and_end;
        sigfillset(&handler.sa_mask);
        (void)sigaction(signal_number, &handler, nullptr);
    }
}

// The owner where we may set it, else the group alone. A group that cannot
// be kept would hand the file to our own group, which is a widening as soon
// as the mode gives the group anything.
bool keep_owner_and_group(int descriptor) {
    if (fchown(descriptor, original_status.st_uid, original_status.st_gid) == 0) return true;
    if (fchown(descriptor, static_cast<uid_t>(-1), original_status.st_gid) == 0) return true;
    struct stat made;
    if (fstat(descriptor, &made) != 0) return refused_with(errno);
    if (made.st_gid == original_status.st_gid || (original_status.st_mode & 070) == 0) return true;
    return refused_because("Cannot give the replacement the file's group");
}

bool is_access_list(const char* attribute) {
    return std::strncmp(attribute, "system.posix_acl_", 17) == 0 || std::strcmp(attribute, "system.nfs4_acl") == 0;
}

// Every extended attribute the original has. One that cannot be copied is
// left out, unless it is an access list: without it the file would be open
// to whoever its mode alone lets in.
bool copy_attributes(int from, int to) {
    const ssize_t length = flistxattr(from, attribute_names, sizeof attribute_names);
    if (length < 0) return errno == ENOTSUP ? true : refused_with(errno);
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(attribute_names + at)) + 1) {
        const char* attribute = attribute_names + at;
        const ssize_t size = fgetxattr(from, attribute, attribute_value, sizeof attribute_value);
        const bool copied = size >= 0 && fsetxattr(to, attribute, attribute_value, static_cast<size_t>(size), 0) == 0;
        if (!copied && is_access_list(attribute)) return refused_with(errno);
    }
    return true;
}

} // namespace

int posix_take_original(const char* name) {
    if (unclaimed_descriptor < 0 || std::strcmp(name, unclaimed_name) != 0) return -1;
    const int descriptor = unclaimed_descriptor;
    original_descriptor = descriptor;
    unclaimed_descriptor = -1;
    unclaimed_name = nullptr;
    return descriptor;
}

int posix_make_unique_file(char* path, std::size_t room, const char* directory, std::size_t length,
                           const char* pattern) {
    const std::size_t pattern_length = std::strlen(pattern);
    if (length + pattern_length + 1 > room) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(path, directory, length);
    std::memcpy(path + length, pattern, pattern_length + 1);
    return mkostemp(path, O_CLOEXEC);
}

int host_plain_file(const char* name) {
    close_unclaimed();
    original_descriptor = -1;
    int descriptor;
    do descriptor = open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0 && errno == ELOOP) {
        posix_failed_because("Not a regular file");
        return 0;
    }
    if (descriptor < 0) return posix_failed_with(errno);
    if (fstat(descriptor, &original_status) != 0) {
        const int error = errno;
        close(descriptor);
        return posix_failed_with(error);
    }
    if (!S_ISREG(original_status.st_mode)) {
        close(descriptor);
        posix_failed_because(S_ISDIR(original_status.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
        return 0;
    }
    // Reads of a regular file never wait; the flag was there for the open.
    (void)fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    unclaimed_descriptor = descriptor;
    unclaimed_name = name;
    return 1;
}

int host_create_replacement(const char* name) {
    if (original_descriptor < 0) return posix_failed_with(ENOENT);
    const char* slash = std::strrchr(name, '/');
    const std::size_t length = slash != nullptr ? static_cast<std::size_t>(slash - name) + 1 : 0;
    catch_ending_signals();
    // No signal may come between the file's making and its being known.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    const int descriptor =
        posix_make_unique_file(replacement_path, sizeof replacement_path, name, length, ".prgtools-XXXXXX");
    const int error = errno;
    if (descriptor >= 0) replacement_exists = 1;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (descriptor < 0) return posix_failed_with(error);
    // The mode comes last: an access list written after it would set the
    // group bits anew.
    const bool kept = keep_owner_and_group(descriptor) && copy_attributes(original_descriptor, descriptor) &&
                      (fchmod(descriptor, original_status.st_mode & 07777) == 0 || refused_with(errno));
    if (!kept) {
        close(descriptor);
        host_discard_replacement();
        return -1;
    }
    return posix_adopt(descriptor);
}

int host_replace(const char* name) {
    if (replacement_exists == 0) return posix_failed_with(ENOENT);
    if (rename(replacement_path, name) != 0) {
        const int error = errno;
        host_discard_replacement();
        return posix_failed_with(error);
    }
    replacement_exists = 0;
    return 0;
}

void host_discard_replacement() {
    if (replacement_exists == 0) return;
    unlink(replacement_path);
    replacement_exists = 0;
}
