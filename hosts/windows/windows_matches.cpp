// What a Windows user expects of the command line: cmd hands wildcards over
// as typed, so the program finds the files a pattern names itself, sorted
// by name, and every line ends in CR LF.
//
// No list of every match is kept. Each pass over the folder takes the
// BATCH names that come first after the last one handed out, so any number
// of files is sorted in fixed memory, and a file that a conversion in place
// has replaced meanwhile is never met again.
#include "host.h"
#include "utf.h"
#include "windows_host.h"

namespace {

constexpr int BATCH = 64;
// A name within a folder, as WIN32_FIND_DATAW holds it.
constexpr int NAME_ROOM = MAX_PATH;

struct Search {
    const char* pattern;     // as typed
    int folder_length;       // its drive and folder, which every match is named with
    int count;               // names in the batch
    int next;                // the next of them to hand out
    bool complete;           // the last pass found every name left
    bool started;            // a name has been handed out; last holds it
};

Search search{};
wchar_t pattern_units[NAME_UNITS];
wchar_t batch[BATCH][NAME_ROOM];
wchar_t last[NAME_ROOM];
char match_name[NAME_UNITS * 3];

wchar_t folded(wchar_t unit) { return unit >= L'a' && unit <= L'z' ? static_cast<wchar_t>(unit - L'a' + L'A') : unit; }

// The order of the names: letters in either case alike, then as the units
// stand, so that two names differing in case alone have an order too.
int compare(const wchar_t* one, const wchar_t* other) {
    int tie = 0;
    for (;; ++one, ++other) {
        const wchar_t a = folded(*one);
        const wchar_t b = folded(*other);
        if (a != b) return a < b ? -1 : 1;
        if (tie == 0 && *one != *other) tie = *one < *other ? -1 : 1;
        if (*one == 0) return tie;
    }
}

void copy_name(wchar_t* to, const wchar_t* from) {
    while ((*to++ = *from++) != 0) {
    }
}

// Puts name in its place in the batch, which keeps the BATCH first names.
void keep(const wchar_t* name) {
    int place = search.count;
    while (place > 0 && compare(batch[place - 1], name) > 0) --place;
    if (place == BATCH) return;
    const int end = search.count < BATCH ? search.count : BATCH - 1;
    for (int moved = end; moved > place; --moved) copy_name(batch[moved], batch[moved - 1]);
    copy_name(batch[place], name);
    if (search.count < BATCH) ++search.count;
}

// One pass over the folder. Returns how many names the batch holds, or -1.
int fill_batch() {
    search.count = search.next = 0;
    WIN32_FIND_DATAW found;
    const HANDLE handle = FindFirstFileW(pattern_units, &found);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        search.complete = true;
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : failed_with(error);
    }
    constexpr DWORD LEFT_OUT = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    do {
        if ((found.dwFileAttributes & LEFT_OUT) != 0) continue;
        if (search.started && compare(found.cFileName, last) <= 0) continue;
        keep(found.cFileName);
    } while (FindNextFileW(handle, &found));
    const DWORD error = GetLastError();
    FindClose(handle);
    if (error != ERROR_NO_MORE_FILES) return failed_with(error);
    search.complete = search.count < BATCH;
    return search.count;
}

} // namespace

HostHabits host_habits() { return {true, true, "\r\n"}; }

int host_first_match(const char* pattern, const char** name) {
    search = Search{pattern, 0, 0, 0, false, false};
    for (int place = 0; pattern[place] != '\0'; ++place) {
        if (pattern[place] == '\\' || pattern[place] == '/' || pattern[place] == ':') search.folder_length = place + 1;
    }
    if (system_name(pattern, pattern_units) == nullptr) return -1;
    return host_next_match(name);
}

int host_next_match(const char** name) {
    if (search.pattern == nullptr) return 0;
    if (search.next == search.count) {
        if (search.complete) return 0;
        const int found = fill_batch();
        if (found <= 0) return found;
    }
    const wchar_t* units = batch[search.next++];
    copy_name(last, units);
    search.started = true;
    int length = 0;
    while (units[length] != 0) ++length;
    const int room = static_cast<int>(sizeof match_name) - search.folder_length;
    if (room <= 0 || utf16_to_utf8(units, length, match_name + search.folder_length, room) < 0) {
        return failed_with(ERROR_FILENAME_EXCED_RANGE);
    }
    for (int place = 0; place < search.folder_length; ++place) match_name[place] = search.pattern[place];
    *name = match_name;
    return 1;
}
