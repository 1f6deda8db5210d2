// Files: CreateFileW, ReadFile, WriteFile, SetEndOfFile and CloseHandle
// behind blocks that read ahead and write behind, as an operating system's
// own cache does, lent to the stream layer so that the system is called
// once per block.
#include "block_host.h"
#include "host.h"
#include "windows_host.h"

#include <cstring>

namespace {

using HostFile = host_blocks::HostFile<Windows>;
using host_blocks::FILE_COUNT;
using host_blocks::FILE_STRIDE;

wchar_t name_units[NAME_UNITS];

// Others may read, write, rename or remove a file while a tool has it open,
// as on POSIX; and the output can be opened on the input's file, so that
// host_same_file can find that it is one.
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HostFile* host_file(int file) { return host_blocks::find_file(block_files, file); }

// Without FILE_FLAG_BACKUP_SEMANTICS CreateFileW opens no folder, so a
// folder given as a file is refused here, with "Access is denied".
int open_file(const char* name, DWORD access, DWORD disposition) {
    const wchar_t* system = system_name(name, name_units);
    if (system == nullptr) return -1;
    const HANDLE handle = CreateFileW(system, access, SHARE_ALL, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return failed_with(GetLastError());
    return adopt(handle);
}

// The identity of a regular disk file: the volume and the file's number on
// it, 128 bits where the file system gives them (ReFS), 64 elsewhere.
struct FileIdentity {
    bool wide;
    FILE_ID_INFO id;
    BY_HANDLE_FILE_INFORMATION information;
};

bool identify(HANDLE handle, FileIdentity& identity) {
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &identity.information) ||
        (identity.information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    identity.wide = GetFileInformationByHandleEx(handle, FileIdInfo, &identity.id, sizeof identity.id) != 0;
    return true;
}

bool same_identity(const FileIdentity& one, const FileIdentity& other) {
    if (one.wide && other.wide) {
        return one.id.VolumeSerialNumber == other.id.VolumeSerialNumber &&
               std::memcmp(&one.id.FileId, &other.id.FileId, sizeof one.id.FileId) == 0;
    }
    return one.information.dwVolumeSerialNumber == other.information.dwVolumeSerialNumber &&
           one.information.nFileIndexHigh == other.information.nFileIndexHigh &&
           one.information.nFileIndexLow == other.information.nFileIndexLow;
}

} // namespace

host_blocks::FileTable<Windows> block_files;

int host_reserve_memory() {
    if (block_files.blocks != nullptr) return 0;
    void* memory = VirtualAlloc(nullptr, FILE_COUNT * FILE_STRIDE, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (memory == nullptr) return -1;
    block_files.blocks = static_cast<unsigned char*>(memory);
    return 0;
}

int adopt(HANDLE handle) { return host_blocks::adopt(block_files, handle, write_all); }

bool deliver_all_files() {
    bool delivered = true;
    for (HostFile& host : block_files.files) {
        if (host.in_use && host.out.held > 0 && !deliver(host.out, host.handle)) {
            report_failure("cannot write a file", reason_for(host.out.error));
            delivered = false;
        }
    }
    return delivered;
}

int host_open(const char* name, HostAccess access) {
    // A file about to be replaced is read from the handle it was checked by.
    if (access == HostAccess::READ) {
        if (const HANDLE original = windows_take_original(name); original != INVALID_HANDLE_VALUE) return adopt(original);
    }
    // Write access reads the attributes too, for host_same_file.
    return open_file(name, access == HostAccess::READ ? GENERIC_READ : GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                     OPEN_EXISTING);
}

int host_create(const char* name) { return open_file(name, GENERIC_WRITE | FILE_READ_ATTRIBUTES, OPEN_ALWAYS); }

int host_cut(int file) {
    HostFile* host = host_file(file);
    if (host == nullptr) return failed_with(ERROR_INVALID_HANDLE);
    // After a failed delivery the file pointer stands at the end of what the
    // system took, and the cut goes there, so no old byte follows new ones.
    const bool delivered = deliver(host->out, host->handle);
    // A device or a pipe (NUL, a named pipe) is written and left as it is.
    const bool cut = GetFileType(host->handle) != FILE_TYPE_DISK || SetEndOfFile(host->handle);
    if (!delivered) return failed_with(host->out.error);
    return cut ? 0 : failed_with(GetLastError());
}

int host_output_is_input(const char* input) {
    FileIdentity output, same;
    if (!identify(GetStdHandle(STD_OUTPUT_HANDLE), output)) return 0;
    if (input == nullptr) return identify(GetStdHandle(STD_INPUT_HANDLE), same) && same_identity(output, same) ? 1 : 0;
    const wchar_t* system = system_name(input, name_units);
    if (system == nullptr) return 0;
    const HANDLE handle = CreateFileW(system, FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    const bool one = identify(handle, same) && same_identity(output, same);
    CloseHandle(handle);
    return one ? 1 : 0;
}

int host_same_file(int first, int second) {
    HostFile* one = host_file(first);
    HostFile* other = host_file(second);
    FileIdentity one_identity, other_identity;
    return one != nullptr && other != nullptr && identify(one->handle, one_identity) &&
                   identify(other->handle, other_identity) && same_identity(one_identity, other_identity)
               ? 1
               : 0;
}
