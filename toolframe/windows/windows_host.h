// What the files of the Windows host share: the blocks that read ahead and
// write behind, the reason for the latest failure, and names as the system
// takes them. Only this folder includes it.
#pragma once

#include <cstddef>
#include <windows.h>

// ERROR_DIRECTORY_NOT_SUPPORTED, which MinGW's headers lack.
inline constexpr DWORD ERROR_NOT_FOR_FOLDERS = 336;

// A name as the system takes it: UTF-16 with the long-path prefix added
// when it needs one, and room for the longest path there is.
inline constexpr int NAME_UNITS = 32768 + 8;

// Bytes written behind: held in a block and given to send in one piece.
struct Outflow {
    HANDLE handle;
    unsigned char* block;
    size_t capacity;
    size_t held;
    DWORD error; // the first delivery that failed; 0 while none has
    // Delivers count bytes, or returns false with the system's error code
    // available from GetLastError.
    bool (*send)(Outflow& out, const unsigned char* bytes, size_t count);
};

// Bytes read ahead: [next, end) of block are not yet handed out.
struct Inflow {
    HANDLE handle;
    unsigned char* block;
    size_t capacity;
    size_t next;
    size_t end;
};

// Sets the reason for the latest failure from a system error code and
// returns -1 (refused_with: false).
int failed_with(DWORD error);
bool refused_with(DWORD error);
// Sets a constant text of the host's own as the reason and returns -1.
int failed_saying(const char* reason);
// The text host_failure_reason gives for a code; valid until the process ends.
[[nodiscard]] const char* reason_for(DWORD error);

// Gives the bytes to the file with as many WriteFile calls as it takes.
// Returns false when one fails, with its code available from GetLastError.
[[nodiscard]] bool write_all(Outflow& out, const unsigned char* bytes, size_t count);
// Gives what out holds to its sink. Returns false when that fails now or
// failed before; out.error then holds the code.
[[nodiscard]] bool deliver(Outflow& out);
// Takes count bytes behind, delivering first when they do not fit. Returns
// count, or -1 with the reason set.
[[nodiscard]] int put(Outflow& out, const unsigned char* bytes, int count);
// Hands out up to count bytes, reading ahead when none are held. Returns how
// many (0 at the end), or -1 with the reason set.
[[nodiscard]] int take(Inflow& in, unsigned char* buffer, int count);
// Moves a disk file's position back over what was read ahead but not handed
// out, so that it stands where its reader stopped.
void give_back(Inflow& in);

// The UTF-16 name the system gets for a UTF-8 name, written to units (room
// for NAME_UNITS); nullptr with the reason set when it cannot be converted.
[[nodiscard]] const wchar_t* system_name(const char* name, wchar_t* units);

// Finds the standard handles and whether each is a console window; called
// once, at start.
void start_console();

// Makes handle a host file. Returns its number, or -1 with the reason set;
// the handle is closed then.
[[nodiscard]] int adopt(HANDLE handle);
// Delivers what every open file holds; false when any delivery failed,
// after a line on standard error for each.
[[nodiscard]] bool deliver_all_files();
// Delivers what the printer and standard output hold; false when any
// delivery failed, after a line on standard error for each.
[[nodiscard]] bool deliver_printer();
[[nodiscard]] bool deliver_console();
// Leaves standard input where its reader stopped.
void give_back_console_input();

// Standard error: "name: what: reason" and a line end, for failures the
// frame does not report itself.
void report_failure(const char* what, const char* reason);
