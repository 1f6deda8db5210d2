// The operating-system services that the frame and the stream layer use.
// Each host defines them in files of its own (host_posix.cpp, dos/,
// windows/, and host_fake.cpp for the tests); the build links exactly one.
// Results are counts or 0, with -1 meaning failure; host_failure_reason
// then says why.
#pragma once

enum class HostAccess { READ, WRITE };

// The process. host_start is called once, first, by a host's process entry.
void host_start(int count, char** arguments);
// Obtains the working memory the host needs. Returns 0, or -1.
[[nodiscard]] int host_reserve_memory();
// The command tail as the system handed it over, for a host that has one;
// nullptr for a host that hands over a ready argument list instead.
[[nodiscard]] const char* host_command_tail();
[[nodiscard]] int host_argument_count();
[[nodiscard]] const char* const* host_arguments();
// Delivers everything still pending, then ends the process with status, or
// with 1 instead of 0 when a delivery failed (said on standard error).
[[noreturn]] void host_end(int status);

// Opens the existing file name, never a folder, and returns its handle or
// -1. WRITE access starts at the first byte, empties nothing, creates nothing.
[[nodiscard]] int host_open(const char* name, HostAccess access);
// Opens name for writing from its first byte, making it when it does not
// exist; an existing file is not emptied (the stream layer cuts it at close).
[[nodiscard]] int host_create(const char* name);
// A file's bytes stay in the host's own blocks: the host lends its read
// block and its write room, and the stream layer's callers read and write
// them in place. Every lent block is followed by HOST_SLACK bytes that may
// be read (reading) or written (writing) and mean nothing.
inline constexpr int HOST_SLACK = 64;
// Reads the next bytes of file into the host's read block and lends them:
// *bytes points at the first. Returns how many (0 at the end), or -1. They
// stay valid until the next call on the file.
[[nodiscard]] int host_lend_input(int file, const unsigned char** bytes);
// Lends the room left in file's write block, handing a full block to the
// system first: *room points at it. Returns its size, at least 1, or -1
// when the system refused bytes now or before; the file then holds a first
// part of what was counted as written.
[[nodiscard]] int host_lend_room(int file, unsigned char** room);
// Counts the first count bytes of the room lent last as written, the rest
// of it still lent. The host may deliver them later; a delivery that fails
// makes the next lend, cut or close fail.
void host_count_written(int file, int count);
// Cuts a regular file at the end of what has been written to it, and when
// a delivery failed, at the end of what the system took before it; any
// other kind of file is left as it is. Returns 0, or -1 when a delivery or
// the cut failed.
[[nodiscard]] int host_cut(int file);
// Delivers what is pending and closes the file; the handle is free after
// either result. Returns 0, or -1 when a delivery or the close failed.
[[nodiscard]] int host_close(int file);
// 1 when the two open handles reach one regular file, else 0.
[[nodiscard]] int host_same_file(int first, int second);
// 1 when standard output is a regular file and input names that same file
// (nullptr: standard input is that file), else 0.
[[nodiscard]] int host_output_is_input(const char* input);

// Replacing a file in place, one file at a time.
// 1 when name is a regular file (not a link to one), 0 when it is anything
// else, -1 when it cannot be looked at. A host that can opens the file here,
// once, and the next host_open of the same name for reading takes that open
// file, so that what was checked is what is read.
[[nodiscard]] int host_plain_file(const char* name);
// Creates a new, empty file for writing in the folder of name, which the
// caller has open for reading, and returns its handle or -1. It gets what
// the system keeps of who may reach name (owner, group, attributes, access
// lists, permission bits), never more; -1 when that cannot be kept.
[[nodiscard]] int host_create_replacement(const char* name);
// Once the replacement's handle is closed: puts it in the place of name.
// Returns 0, or -1 with the replacement removed and name left as it was.
[[nodiscard]] int host_replace(const char* name);
// Removes the replacement, closed or not; nothing when there is none.
void host_discard_replacement();

// How this system's users type commands and read text, for what the frame
// writes and reads beyond the original forms.
struct HostHabits {
    bool expands_wildcards; // the shell hands '*' and '?' over as typed (Windows, DOS)
    bool dos_switches;      // "/?" asks for help, and option letters count in either case
    const char* line_end;   // of every line written beyond the original forms: "\n" or "\r\n"
};
[[nodiscard]] HostHabits host_habits();

// The files a wildcard pattern names, for a host whose shell leaves that to
// the program: files only, hidden and system files left out, in the host's
// order. host_first_match starts a search and host_next_match goes on with
// it; each returns 1 with the name in *name (valid until the next call of
// either), 0 when no more file matches, or -1 when the search failed.
// A host whose shell expands wildcards finds nothing.
[[nodiscard]] int host_first_match(const char* pattern, const char** name);
[[nodiscard]] int host_next_match(const char** name);

// The system's reason for the latest failure, as a short text that stays
// valid until the process ends ("Permission denied").
[[nodiscard]] const char* host_failure_reason();

// The frame's reporter, for what a host finds wrong as it ends the run: one
// line on standard error, "program: what: reason", under the tool's name.
// The failure of standard output says nothing when the frame said it.
void report_failure(const char* what, const char* reason);
void report_standard_output_failure(const char* reason);

// Standard input: reads up to count bytes and returns how many came (0 at
// the end), or -1. Pending standard output is delivered before the host
// waits for input.
[[nodiscard]] int host_console_read(unsigned char* buffer, int count);
// Standard input taken raw, lent as host_lend_input lends a file's bytes:
// *bytes points at the next bytes, read ahead into the host's block (after
// pending standard output is delivered) when it holds none. Returns how
// many (0 at the end), or -1. They stay valid until the next call.
[[nodiscard]] int host_console_lend_input(const unsigned char** bytes);
// Standard output and standard error: each takes all count bytes and
// returns count, or -1, after which a first part of them may have gone.
// The host may deliver them later; host_console_flush
// delivers what standard output holds. Once a delivery to standard output
// has failed, both of its calls return -1 for good.
[[nodiscard]] int host_console_write(const unsigned char* bytes, int count);
// Standard output taken raw, lent as host_lend_room and
// host_count_written lend a file's room; bytes written with
// host_console_write go after those counted so far, into the same room.
[[nodiscard]] int host_console_lend_room(unsigned char** room);
void host_console_count_written(int count);
[[nodiscard]] int host_console_flush();
[[nodiscard]] int host_error_write(const unsigned char* bytes, int count);

// Printer output goes unchanged into one print job; host_printer_close hands
// the job to the system's spooler. Both return -1 when that fails.
[[nodiscard]] int host_printer_write(const unsigned char* bytes, int count);
[[nodiscard]] int host_printer_close();
