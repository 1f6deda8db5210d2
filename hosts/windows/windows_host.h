// What the files of the Windows host share: the blocks that read ahead and
// write behind, the reason for the latest failure, and names as the system
// takes them. Only this folder includes it.
#pragma once

#include "host_blocks.h"

#include <cstddef>
#include <windows.h>

// ERROR_DIRECTORY_NOT_SUPPORTED, which MinGW's headers lack.
inline constexpr DWORD ERROR_NOT_FOR_FOLDERS = 336;

// A name as the system takes it: UTF-16 with the long-path prefix added
// when it needs one, and room for the longest path there is.
inline constexpr int NAME_UNITS = 32768 + 8;

int failed_with(DWORD error);

// What the blocks in front of files, the console and the printer need of
// the system.
struct Windows {
    using Handle = HANDLE;
    using Error = DWORD;
    static constexpr Error BAD_HANDLE = ERROR_INVALID_HANDLE;
    static constexpr Error NO_MEMORY = ERROR_NOT_ENOUGH_MEMORY;
    static constexpr Error TOO_MANY_FILES = ERROR_TOO_MANY_OPEN_FILES;
    // A pipe whose writer has gone is at its end, as an empty read says elsewhere.
    static long read(HANDLE handle, unsigned char* block, size_t capacity);
    static Error last_error() {
        const DWORD error = GetLastError();
        return error != 0 ? error : ERROR_WRITE_FAULT;
    }
    // Not every handle can seek; one that cannot stays where it is.
    static void seek_back(HANDLE handle, size_t count);
    static int failed_with(Error error) { return ::failed_with(error); }
    static bool close(HANDLE handle) { return CloseHandle(handle) != 0; }
};

using Outflow = host_blocks::Outflow<Windows>;
using host_blocks::deliver;
using host_blocks::put;

// Sets the reason for the latest failure from a system error code and
// returns -1 (refused_with: false).
bool refused_with(DWORD error);
// Sets a constant text of the host's own as the reason and returns -1.
int failed_saying(const char* reason);
// The text host_failure_reason gives for a code; valid until the process ends.
[[nodiscard]] const char* reason_for(DWORD error);

// One call of the system that writes up to size bytes to handle and says
// in *written how many it took; false when it failed.
using WriteCall = bool (*)(HANDLE handle, const unsigned char* bytes, DWORD size, DWORD* written);
// Gives the bytes to handle with as many calls of write, at most largest
// bytes each, as it takes. Returns false when one fails, with its code
// available from GetLastError.
[[nodiscard]] bool write_every_byte(HANDLE handle, const unsigned char* bytes, size_t count, size_t largest,
                                    WriteCall write);
// The same with WriteFile, for files, pipes and redirected standard streams.
[[nodiscard]] bool write_all(HANDLE handle, const unsigned char* bytes, size_t count);

// The UTF-16 name the system gets for a UTF-8 name, written to units (room
// for NAME_UNITS); nullptr with the reason set when it cannot be converted.
[[nodiscard]] const wchar_t* system_name(const char* name, wchar_t* units);
// The same for a name already in UTF-16, in units (room for NAME_UNITS),
// which it may rewrite.
[[nodiscard]] const wchar_t* system_units(wchar_t* units);

// The handle that host_plain_file opened for name, handed over once to the
// caller, who then owns it; INVALID_HANDLE_VALUE when name is not the file
// it opened.
[[nodiscard]] HANDLE windows_take_original(const char* name);

// Finds the standard handles and whether each is a console window; called
// once, at start.
void start_console();

// Makes handle a host file. Returns its number, or -1 with the reason set;
// the handle is closed then.
[[nodiscard]] int adopt(HANDLE handle);
// Delivers what every open file holds; false when any delivery failed,
// after a line on standard error for each, through the frame's reporter.
[[nodiscard]] bool deliver_all_files();
// Delivers what the printer and standard output hold; false when any
// delivery failed, after a line on standard error for each.
[[nodiscard]] bool deliver_printer();
[[nodiscard]] bool deliver_console();
// Leaves standard input where its reader stopped.
void give_back_console_input();
