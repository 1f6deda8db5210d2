// Blocks that read ahead and write behind in front of a system's files, as
// an operating system's own cache does, so that the system is called once
// per block. A file's blocks are lent to the stream layer, so its bytes are
// copied only by the tool's own loop; the console and the printer copy
// theirs in. The POSIX and Windows hosts keep them; only host files include
// this. A block knows nothing of the handle it stands in front of: each
// call is given it, so that a file's handle is kept in one place.
//
// System says what a handle and an error code are, and how the system
// reads and seeks:
//   using Handle = ...;  using Error = ...;
//   static constexpr Error BAD_HANDLE, NO_MEMORY, TOO_MANY_FILES;
//   static long read(Handle, unsigned char* block, std::size_t capacity);
//       the bytes read, 0 at the end, or -1 when the read failed
//   static Error last_error();     why the latest call failed, never 0
//   static void seek_back(Handle, std::size_t count);   where it can seek
//   static int failed_with(Error); sets the host's reason and returns -1
//   static bool close(Handle);     false when the system reports a failure
#pragma once

#include "host.h"

#include <cstddef>
#include <cstring>

namespace host_blocks {

inline constexpr int FILE_COUNT = 8; // the stream layer never holds more files open
inline constexpr std::size_t FILE_BLOCK = 128 * 1024;
// A file's block and the slack after it that a lent block promises.
inline constexpr std::size_t FILE_STRIDE = FILE_BLOCK + HOST_SLACK;

// Bytes written behind: held in a block and given to send in one piece.
template <typename System>
struct Outflow {
    unsigned char* block;
    std::size_t capacity;
    std::size_t held;
    typename System::Error error; // the first delivery that failed; 0 while none has
    // Delivers count bytes to handle, or returns false with
    // System::last_error saying why.
    bool (*send)(typename System::Handle handle, const unsigned char* bytes, std::size_t count);
};

// Bytes read ahead: [next, end) of block are not yet handed out.
template <typename System>
struct Inflow {
    unsigned char* block;
    std::size_t capacity;
    std::size_t next;
    std::size_t end;
};

// Gives what out holds to handle. Returns false when that fails now or
// failed before; out.error then holds the code.
template <typename System>
[[nodiscard]] bool deliver(Outflow<System>& out, typename System::Handle handle) {
    if (out.error != 0) return false;
    const std::size_t held = out.held;
    out.held = 0;
    if (held == 0 || out.send(handle, out.block, held)) return true;
    out.error = System::last_error();
    return false;
}

// Takes count bytes behind, delivering first when they do not fit; more
// than a block goes straight to handle. Returns count, or -1 with the
// reason set.
template <typename System>
[[nodiscard]] int put(Outflow<System>& out, typename System::Handle handle, const unsigned char* bytes, int count) {
    const auto size = static_cast<std::size_t>(count);
    if (out.error != 0 || (out.held + size > out.capacity && !deliver(out, handle))) return System::failed_with(out.error);
    if (size > out.capacity) {
        if (out.send(handle, bytes, size)) return count;
        out.error = System::last_error();
        return System::failed_with(out.error);
    }
    std::memcpy(out.block + out.held, bytes, size);
    out.held += size;
    return count;
}

// Hands out up to count bytes, reading ahead from handle when none are
// held. Returns how many (0 at the end), or -1 with the reason set.
template <typename System>
[[nodiscard]] int take(Inflow<System>& in, typename System::Handle handle, unsigned char* buffer, int count) {
    if (in.next == in.end) {
        const long got = System::read(handle, in.block, in.capacity);
        if (got < 0) return System::failed_with(System::last_error());
        if (got == 0) return 0;
        in.next = 0;
        in.end = static_cast<std::size_t>(got);
    }
    std::size_t size = in.end - in.next;
    if (size > static_cast<std::size_t>(count)) size = static_cast<std::size_t>(count);
    std::memcpy(buffer, in.block + in.next, size);
    in.next += size;
    return static_cast<int>(size);
}

// Moves handle back over what was read ahead but never handed out, so
// that the file stands where its reader stopped.
template <typename System>
void give_back(Inflow<System>& in, typename System::Handle handle) {
    if (in.end > in.next) System::seek_back(handle, in.end - in.next);
    in.next = in.end = 0;
}

// A file is read or written through one block, one direction at a time.
template <typename System>
struct HostFile {
    bool in_use;
    typename System::Handle handle;
    Inflow<System> in;
    Outflow<System> out;
};

// The files a host holds open.
template <typename System>
struct FileTable {
    unsigned char* blocks; // FILE_COUNT strides of FILE_STRIDE bytes, once reserved
    HostFile<System> files[FILE_COUNT];
};

template <typename System>
[[nodiscard]] HostFile<System>* find_file(FileTable<System>& table, int file) {
    if (file < 0 || file >= FILE_COUNT || !table.files[file].in_use) return nullptr;
    return &table.files[file];
}

// Takes handle into the first free place of the table, with its block and
// its writes going through send, reserving the blocks first when they are
// not yet. Returns its number, or -1 with the reason set and the handle
// closed.
template <typename System>
[[nodiscard]] int adopt(FileTable<System>& table, typename System::Handle handle,
                        bool (*send)(typename System::Handle, const unsigned char*, std::size_t)) {
    if (table.blocks == nullptr && host_reserve_memory() < 0) {
        (void)System::close(handle);
        return System::failed_with(System::NO_MEMORY);
    }
    for (int file = 0; file < FILE_COUNT; ++file) {
        if (table.files[file].in_use) continue;
        unsigned char* block = table.blocks + static_cast<std::size_t>(file) * FILE_STRIDE;
        table.files[file] = HostFile<System>{true, handle, {block, FILE_BLOCK, 0, 0}, {block, FILE_BLOCK, 0, 0, send}};
        return file;
    }
    (void)System::close(handle);
    return System::failed_with(System::TOO_MANY_FILES);
}

// Lends what in has read ahead and not yet handed out, reading the next
// block from handle when there is none. Returns how many (0 at the end), or
// -1 with the reason set. The block must have HOST_SLACK bytes after it.
template <typename System>
[[nodiscard]] int lend(Inflow<System>& in, typename System::Handle handle, const unsigned char** bytes) {
    if (in.next == in.end) {
        const long got = System::read(handle, in.block, in.capacity);
        if (got < 0) return System::failed_with(System::last_error());
        in.next = 0;
        in.end = static_cast<std::size_t>(got);
    }
    *bytes = in.block + in.next;
    const std::size_t size = in.end - in.next;
    in.next = in.end;
    return static_cast<int>(size);
}

// Takes count bytes that the caller wrote into the room lent by out.
template <typename System>
void count_held(Outflow<System>& out, int count) {
    out.held += static_cast<std::size_t>(count);
}

// Standard input and output, each behind a block of its own.
template <typename System>
struct Console {
    typename System::Handle input;
    typename System::Handle output;
    Inflow<System> in;
    Outflow<System> out;
};

// host_console_flush: delivers what standard output holds. Returns 0, or
// -1 with the reason set.
template <typename System>
[[nodiscard]] int flush(Console<System>& console) {
    return deliver(console.out, console.output) ? 0 : System::failed_with(console.out.error);
}

// host_console_read and host_console_lend_input: whoever types the input
// sees the output that asked for it, so what standard output holds is
// delivered before the next block is read.
template <typename System>
[[nodiscard]] int read_console(Console<System>& console, unsigned char* buffer, int count) {
    if (console.in.next == console.in.end) (void)deliver(console.out, console.output);
    return take(console.in, console.input, buffer, count);
}

template <typename System>
[[nodiscard]] int lend_console_input(Console<System>& console, const unsigned char** bytes) {
    if (console.in.next == console.in.end) (void)deliver(console.out, console.output);
    return lend(console.in, console.input, bytes);
}

// host_lend_input of a file in the table.
template <typename System>
[[nodiscard]] int lend_input(FileTable<System>& table, int file, const unsigned char** bytes) {
    HostFile<System>* host = find_file(table, file);
    if (host == nullptr) return System::failed_with(System::BAD_HANDLE);
    return lend(host->in, host->handle, bytes);
}

// Lends the room left in out's block, delivering a full block to handle
// first. Returns its size, or -1 with the reason set. The block must have
// HOST_SLACK bytes after it.
template <typename System>
[[nodiscard]] int lend(Outflow<System>& out, typename System::Handle handle, unsigned char** room) {
    if (out.error != 0 || (out.held == out.capacity && !deliver(out, handle))) return System::failed_with(out.error);
    *room = out.block + out.held;
    return static_cast<int>(out.capacity - out.held);
}

// host_lend_room of a file in the table.
template <typename System>
[[nodiscard]] int lend_room(FileTable<System>& table, int file, unsigned char** room) {
    HostFile<System>* host = find_file(table, file);
    if (host == nullptr) return System::failed_with(System::BAD_HANDLE);
    return lend(host->out, host->handle, room);
}

// host_count_written of a file in the table.
template <typename System>
void count_written(FileTable<System>& table, int file, int count) {
    HostFile<System>* host = find_file(table, file);
    if (host != nullptr) count_held(host->out, count);
}

// host_close of a file in the table: delivers what it holds, closes its
// handle and frees its place whatever happens. Returns 0, or -1 with the
// reason for the first failure set.
template <typename System>
[[nodiscard]] int close_file(FileTable<System>& table, int file) {
    HostFile<System>* host = find_file(table, file);
    if (host == nullptr) return System::failed_with(System::BAD_HANDLE);
    bool closed = host->out.held == 0 || deliver(host->out, host->handle);
    closed = host->out.error == 0 && closed;
    typename System::Error error = host->out.error;
    if (!System::close(host->handle)) {
        if (closed) error = System::last_error();
        closed = false;
    }
    host->in_use = false;
    return closed ? 0 : System::failed_with(error);
}

} // namespace host_blocks
