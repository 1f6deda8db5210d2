// Replacing a file in place: a new file beside the original, written whole,
// then moved over it in one step by the system.
#include "host.h"
#include "windows_host.h"

#include <cstring>

namespace {

// The attributes a replacement takes over from its original.
constexpr DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr int NAME_ATTEMPTS = 100;
constexpr wchar_t REPLACEMENT_PREFIX[] = L".prgtools-";

wchar_t original_units[NAME_UNITS];
// The file host_plain_file opened, until host_open takes its handle.
HANDLE unclaimed = INVALID_HANDLE_VALUE;
const char* unclaimed_name = nullptr;
// Room for the folder, the prefix and two numbers in hexadecimal.
wchar_t replacement_path[NAME_UNITS + 32];
volatile LONG replacement_exists = 0;
unsigned replacement_count = 0;

// Where the folder part of a system name ends: after its last separator,
// or after the drive of a drive-relative name ("C:a.prg").
int folder_length(const wchar_t* name) {
    int length = 0;
    for (int place = 0; name[place] != 0; ++place) {
        if (name[place] == L'\\' || name[place] == L'/') length = place + 1;
    }
    if (length == 0 && name[0] != 0 && name[1] == L':') length = 2;
    return length;
}

int put_hex(unsigned number, wchar_t* text) {
    int length = 0;
    for (int shift = 28; shift >= 0; shift -= 4) text[length++] = L"0123456789abcdef"[(number >> shift) & 0xF];
    return length;
}

void make_replacement_name(int folder) {
    int length = folder;
    for (int place = 0; REPLACEMENT_PREFIX[place] != 0; ++place) replacement_path[length++] = REPLACEMENT_PREFIX[place];
    length += put_hex(GetCurrentProcessId(), replacement_path + length);
    replacement_path[length++] = L'-';
    length += put_hex(replacement_count++, replacement_path + length);
    replacement_path[length] = 0;
}

// A break (Ctrl-C, Ctrl-Break, the window closed) takes the replacement with
// it, so that nothing but the original is left behind; the default handler
// then ends the process.
BOOL WINAPI remove_replacement_on_break(DWORD) {
    host_discard_replacement();
    return FALSE;
}

void close_unclaimed() {
    if (unclaimed != INVALID_HANDLE_VALUE) CloseHandle(unclaimed);
    unclaimed = INVALID_HANDLE_VALUE;
    unclaimed_name = nullptr;
}

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// True when the file name reaches has names besides it; id then holds its number.
bool other_links_of(const wchar_t* name, FILE_ID_DESCRIPTOR& id) {
    const HANDLE handle =
        CreateFileW(name, FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information;
    const bool linked = GetFileInformationByHandle(handle, &information) != 0 && information.nNumberOfLinks > 1;
    CloseHandle(handle);
    id.dwSize = sizeof id;
    id.Type = FileIdType;
    id.FileId.QuadPart = static_cast<LONGLONG>((static_cast<ULONGLONG>(information.nFileIndexHigh) << 32) |
                                               information.nFileIndexLow);
    return linked;
}

// Puts attributes back on the file numbered id, found from the folder of name.
void give_back_attributes(const wchar_t* name, FILE_ID_DESCRIPTOR& id, DWORD attributes) {
    static wchar_t folder[NAME_UNITS + 2];
    int length = folder_length(name);
    for (int place = 0; place < length; ++place) folder[place] = name[place];
    // "dir\." and "C:." as typed; a long-path name takes no "." and goes
    // without its last separator.
    if (name[0] == L'\\' && name[1] == L'\\' && name[2] == L'?') {
        --length;
    } else {
        folder[length++] = L'.';
    }
    folder[length] = 0;
    const HANDLE volume =
        CreateFileW(folder, FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (volume == INVALID_HANDLE_VALUE) return;
    const HANDLE old = OpenFileById(volume, &id, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, SHARE_ALL, nullptr, 0);
    CloseHandle(volume);
    if (old == INVALID_HANDLE_VALUE) return;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes;
    (void)SetFileInformationByHandle(old, FileBasicInfo, &basic, sizeof basic);
    CloseHandle(old);
}

} // namespace

HANDLE windows_take_original(const char* name) {
    if (unclaimed == INVALID_HANDLE_VALUE || std::strcmp(name, unclaimed_name) != 0) return INVALID_HANDLE_VALUE;
    const HANDLE handle = unclaimed;
    unclaimed = INVALID_HANDLE_VALUE;
    unclaimed_name = nullptr;
    return handle;
}

int host_plain_file(const char* name) {
    close_unclaimed();
    const wchar_t* system = system_name(name, original_units);
    if (system == nullptr) return -1;
    // Opened as itself, once, for the reading that follows: a folder with
    // backup semantics, a link not followed.
    const HANDLE handle = CreateFileW(system, GENERIC_READ | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT |
                                          FILE_FLAG_SEQUENTIAL_SCAN,
                                      nullptr);
    if (handle == INVALID_HANDLE_VALUE) return failed_with(GetLastError());
    BY_HANDLE_FILE_INFORMATION information;
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    const bool known = GetFileInformationByHandle(handle, &information) != 0;
    const DWORD error = GetLastError();
    const DWORD not_plain = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
    if (disk && known && (information.dwFileAttributes & not_plain) == 0) {
        unclaimed = handle;
        unclaimed_name = name;
        return 1;
    }
    CloseHandle(handle);
    if (disk && !known) return failed_with(error);
    if (!disk || (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        (void)failed_saying("Not a regular file");
        return 0;
    }
    (void)failed_with(ERROR_NOT_FOR_FOLDERS);
    return 0;
}

int host_create_replacement(const char* name) {
    const wchar_t* system = system_name(name, original_units);
    if (system == nullptr) return -1;
    const DWORD attributes = GetFileAttributesW(system);
    if (attributes == INVALID_FILE_ATTRIBUTES) return failed_with(GetLastError());
    const DWORD kept = (attributes & KEPT_ATTRIBUTES) != 0 ? attributes & KEPT_ATTRIBUTES : FILE_ATTRIBUTE_NORMAL;
    static bool breaks_caught = false;
    if (!breaks_caught) breaks_caught = SetConsoleCtrlHandler(remove_replacement_on_break, TRUE) != 0;
    const int folder = folder_length(system);
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        for (int place = 0; place < folder; ++place) replacement_path[place] = system[place];
        make_replacement_name(folder);
        // The longer name may need the long-path form where its original did not.
        if (system_units(replacement_path) == nullptr) return -1;
        // Shared for removal, so that a break can remove it while it is open.
        const HANDLE handle = CreateFileW(replacement_path, GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, kept, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            replacement_exists = 1;
            const int file = adopt(handle);
            if (file < 0) host_discard_replacement();
            return file;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return failed_with(error);
    }
    return failed_with(ERROR_FILE_EXISTS);
}

int host_replace(const char* name) {
    if (replacement_exists == 0) return failed_with(ERROR_FILE_NOT_FOUND);
    const wchar_t* system = system_name(name, original_units);
    if (system == nullptr) {
        host_discard_replacement();
        return -1;
    }
    // Windows moves nothing over a read-only file, where a rename on POSIX
    // replaces it; the replacement is read-only in its turn, so the original
    // loses the attribute only for the move, or gets it back. The attribute
    // belongs to the file, not to its name: one that a second hard link still
    // reaches is found by its number once its old name is gone.
    const DWORD attributes = GetFileAttributesW(system);
    const bool read_only = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    FILE_ID_DESCRIPTOR linked{};
    const bool other_links = read_only && other_links_of(system, linked);
    if (read_only) {
        const DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
        (void)SetFileAttributesW(system, writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL);
    }
    if (!MoveFileExW(replacement_path, system, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        if (read_only) (void)SetFileAttributesW(system, attributes);
        host_discard_replacement();
        return failed_with(error);
    }
    replacement_exists = 0;
    if (other_links) give_back_attributes(system, linked, attributes);
    return 0;
}

void host_discard_replacement() {
    if (InterlockedExchange(&replacement_exists, 0) == 0) return;
    // A replacement that took over the original's read-only attribute must
    // lose it before it can be removed.
    if (!DeleteFileW(replacement_path) && GetLastError() == ERROR_ACCESS_DENIED &&
        SetFileAttributesW(replacement_path, FILE_ATTRIBUTE_NORMAL)) {
        (void)DeleteFileW(replacement_path);
    }
}
