// What the blocks in front of every handle need of the system: reading,
// writing and seeking.
#include "windows_host.h"

#include <cstring>

namespace {

// The most one ReadFile or WriteFile is asked to move, well within a DWORD.
constexpr size_t LARGEST_CALL = 1 << 30;

} // namespace

bool write_every_byte(HANDLE handle, const unsigned char* bytes, size_t count, size_t largest, WriteCall write) {
    while (count > 0) {
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(count < largest ? count : largest);
        if (!write(handle, bytes, size, &written)) return false;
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

bool write_all(HANDLE handle, const unsigned char* bytes, size_t count) {
    return write_every_byte(handle, bytes, count, LARGEST_CALL,
                            [](HANDLE to, const unsigned char* from, DWORD size, DWORD* written) {
                                return WriteFile(to, from, size, written, nullptr) != 0;
                            });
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
