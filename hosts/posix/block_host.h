// The POSIX host's side of the calls it answers as the Windows host does
// (hosts/block_calls.cpp): what its blocks need of the system, and the
// blocks of its files and of its console.
#pragma once

#include "host_blocks.h"
#include "posix_host.h"

#include <cerrno>
#include <cstddef>
#include <unistd.h>

struct Posix {
    using Handle = int;
    using Error = int;
    static constexpr Error BAD_HANDLE = EBADF;
    static constexpr Error NO_MEMORY = ENOMEM;
    static constexpr Error TOO_MANY_FILES = EMFILE;
    static long read(int descriptor, unsigned char* block, std::size_t capacity) {
        ssize_t got;
        do got = ::read(descriptor, block, capacity);
        while (got < 0 && errno == EINTR);
        return got;
    }
    static Error last_error() { return errno != 0 ? errno : EIO; }
    // Not every file can seek; one that cannot stays where it is.
    static void seek_back(int descriptor, std::size_t count) {
        (void)lseek(descriptor, -static_cast<off_t>(count), SEEK_CUR);
    }
    static int failed_with(Error error) { return posix_failed_with(error); }
    // Linux frees the descriptor even when close reports EINTR; retrying
    // could close a descriptor opened meanwhile.
    static bool close(int descriptor) { return ::close(descriptor) == 0 || errno == EINTR; }
};

using BlockSystem = Posix;
// The open files, and standard input and output.
extern host_blocks::FileTable<Posix> block_files;
extern host_blocks::Console<Posix> block_console;
