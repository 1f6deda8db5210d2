// The blocks in front of every handle: the stream layer's small transfers
// cost a copy, and the system is called once per block.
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

bool deliver(Outflow& out) {
    if (out.error != 0) return false;
    const size_t held = out.held;
    out.held = 0;
    if (held == 0 || out.send(out, out.block, held)) return true;
    out.error = GetLastError();
    if (out.error == 0) out.error = ERROR_WRITE_FAULT;
    return false;
}

int put(Outflow& out, const unsigned char* bytes, int count) {
    const auto size = static_cast<size_t>(count);
    if (out.error != 0 || (out.held + size > out.capacity && !deliver(out))) return failed_with(out.error);
    if (size > out.capacity) {
        if (out.send(out, bytes, size)) return count;
        out.error = GetLastError();
        if (out.error == 0) out.error = ERROR_WRITE_FAULT;
        return failed_with(out.error);
    }
    std::memcpy(out.block + out.held, bytes, size);
    out.held += size;
    return count;
}

int take(Inflow& in, unsigned char* buffer, int count) {
    if (in.next == in.end) {
        DWORD got = 0;
        const DWORD size = static_cast<DWORD>(in.capacity < LARGEST_CALL ? in.capacity : LARGEST_CALL);
        if (!ReadFile(in.handle, in.block, size, &got, nullptr)) {
            const DWORD error = GetLastError();
            // A pipe whose writer has gone is at its end, as an empty read says elsewhere.
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
            return failed_with(error);
        }
        if (got == 0) return 0;
        in.next = 0;
        in.end = got;
    }
    size_t size = in.end - in.next;
    if (size > static_cast<size_t>(count)) size = static_cast<size_t>(count);
    std::memcpy(buffer, in.block + in.next, size);
    in.next += size;
    return static_cast<int>(size);
}

void give_back(Inflow& in) {
    if (in.end > in.next) {
        LARGE_INTEGER back;
        back.QuadPart = -static_cast<LONGLONG>(in.end - in.next);
        // Not every handle can seek; one that cannot stays where it is.
        (void)SetFilePointerEx(in.handle, back, nullptr, FILE_CURRENT);
    }
    in.next = in.end = 0;
}
