// The operating-system services that the frame and the stream layer use.
// Each host defines these functions in one file of its own (host_posix.cpp,
// host_fake.cpp for tests); the build links exactly one. Results are counts
// or 0, with -1 meaning failure.
#pragma once

enum class HostAccess { READ, WRITE };

// Keeps the process's argument list and makes the standard descriptors safe
// to rely on. Called once, first, by the process entry.
void host_start(int count, char** arguments);

// Obtains the working memory the host needs for its buffers. Returns 0, or
// -1 when the memory cannot be had.
[[nodiscard]] int host_reserve_memory();

// The argument list given to host_start, unchanged.
[[nodiscard]] int host_argument_count();
[[nodiscard]] const char* const* host_arguments();

// Opens the existing file name, never a directory, and returns its handle, or
// -1. WRITE access starts at the file's first byte and creates nothing.
[[nodiscard]] int host_open(const char* name, HostAccess access);

// Creates name, or empties it if it exists, for reading and writing; returns
// its handle or -1.
[[nodiscard]] int host_create(const char* name);

// Reads up to count bytes. Returns how many came (0 at the end), or -1.
[[nodiscard]] int host_read(int file, unsigned char* buffer, int count);

// Takes all count bytes and returns count, or -1. The host may deliver them
// later; a delivery that fails makes the next write, cut or close fail.
[[nodiscard]] int host_write(int file, const unsigned char* bytes, int count);

// Cuts a regular file at the end of what has been written to it; any other
// kind of file is left as it is. Returns 0, or -1.
[[nodiscard]] int host_cut(int file);

// Delivers what is pending and closes the file; the handle is free after
// either result. Returns 0, or -1 when a delivery or the close failed.
[[nodiscard]] int host_close(int file);

// 1 when both names reach one existing regular file, else 0.
[[nodiscard]] int host_same_file(const char* first, const char* second);

// Console input, as host_read. Pending console output is delivered before
// the host waits for input.
[[nodiscard]] int host_console_read(unsigned char* buffer, int count);

// Console output, as host_write; host_console_flush delivers what is held.
// Once a delivery has failed, both return -1 for good.
[[nodiscard]] int host_console_write(const unsigned char* bytes, int count);
[[nodiscard]] int host_console_flush();

// Printer output goes unchanged into one print job; host_printer_close hands
// the job to the system's spooler. Both return -1 when that fails.
[[nodiscard]] int host_printer_write(const unsigned char* bytes, int count);
[[nodiscard]] int host_printer_close();

// Delivers everything still pending, then ends the process with status, or
// with 1 instead of 0 when a delivery failed (said on standard error).
[[noreturn]] void host_end(int status);
