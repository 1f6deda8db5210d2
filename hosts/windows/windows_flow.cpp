// What the blocks in front of every handle need of the system: reading,
// writing and seeking.
#include "windows_host.h"

#include <cstring>

namespace {

// The most one ReadFile or WriteFile is asked to move, well within a DWORD.
constexpr size_t LARGEST_CALL = 1 << 30;

} // namespace

bool write_all(Outflow& out, const unsigned char* bytes, size_t count) {
    while (count > 0) {
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(count < LARGEST_CALL ? count : LARGEST_CALL);
        if (!WriteFile(out.handle, bytes, size, &written, nullptr)) return false;
        if (written == 0) {
            // A write that takes nothing would take nothing again.
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes += written;
        count -= written;
    }
    return true;
}

long Windows::read(HANDLE handle, unsigned char* block, size_t capacity) {
    DWORD got = 0;
    const DWORD size = static_cast<DWORD>(capacity < LARGEST_CALL ? capacity : LARGEST_CALL);
    if (ReadFile(handle, block, size, &got, nullptr)) return static_cast<long>(got);
    const DWORD error = GetLastError();
    return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : -1;
}

void Windows::seek_back(HANDLE handle, size_t count) {
    LARGE_INTEGER back;
    back.QuadPart = -static_cast<LONGLONG>(count);
    (void)SetFilePointerEx(handle, back, nullptr, FILE_CURRENT);
}
