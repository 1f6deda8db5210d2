// Names as the system takes them. A name whose whole path is too long for
// the classic limit of 260 units goes as its full path behind the prefix
// \\?\, which lifts that limit on every Windows since XP; every other name
// goes as typed, so the system treats it as it always has (devices such as
// NUL, drive-relative names, trailing dots).
#include "utf.h"
#include "windows_host.h"

namespace {

wchar_t full_path[NAME_UNITS];

bool starts_with(const wchar_t* text, const wchar_t* start) {
    for (; *start != 0; ++text, ++start) {
        if (*text != *start) return false;
    }
    return true;
}

} // namespace

const wchar_t* system_name(const char* name, wchar_t* units) {
    if (utf8_to_utf16(name, units, NAME_UNITS) < 0) {
        // The bytes come from the command line, so they are UTF-8 and too many.
        (void)failed_with(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    return system_units(units);
}

const wchar_t* system_units(wchar_t* units) {
    // GetFullPathNameW fails on an empty name without saying why.
    if (units[0] == 0) {
        (void)failed_with(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    if (starts_with(units, L"\\\\?\\") || starts_with(units, L"\\\\.\\")) return units;
    const DWORD length = GetFullPathNameW(units, NAME_UNITS, full_path, nullptr);
    if (length == 0) {
        (void)failed_with(GetLastError());
        return nullptr;
    }
    if (length < MAX_PATH) return units;
    if (length >= NAME_UNITS - 8) {
        (void)failed_with(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    // \\server\share\name becomes \\?\UNC\server\share\name, C:\name \\?\C:\name.
    const bool shared = starts_with(full_path, L"\\\\");
    const wchar_t* prefix = shared ? L"\\\\?\\UNC" : L"\\\\?\\";
    int size = 0;
    for (; prefix[size] != 0; ++size) units[size] = prefix[size];
    for (DWORD place = shared ? 1 : 0; place <= length; ++place) units[size++] = full_path[place];
    return units;
}
