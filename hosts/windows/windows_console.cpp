// Standard input, output and error. Output is held in a block and delivered
// in one piece; error goes at once. Redirected, both take the bytes as they
// are; a console window takes them through WriteConsoleW, so that a name as
// typed shows as typed whatever the console's code page.
#include "block_host.h"
#include "console_units.h"
#include "host.h"
#include "windows_host.h"

namespace {

constexpr size_t CONSOLE_BLOCK = 64 * 1024;
// What WriteConsoleW is given at a time: the bytes of one slice and their units.
constexpr int CONSOLE_SLICE = 2048;

struct ConsoleWindow {
    bool shown;      // the handle is a console window, not a file or a pipe
    Utf8Carry carry; // a character cut short by the end of the previous delivery
};

unsigned char console_in_block[CONSOLE_BLOCK + HOST_SLACK];
unsigned char console_out_block[CONSOLE_BLOCK + HOST_SLACK];
bool send_output(HANDLE handle, const unsigned char* bytes, size_t count);

HANDLE error_handle = nullptr;
ConsoleWindow output_window{};
ConsoleWindow error_window{};
// Each byte in the console's code page, for bytes that are not UTF-8.
wchar_t strays[256];

bool is_console_window(HANDLE handle) {
    DWORD mode;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

void read_code_page() {
    const UINT code_page = GetConsoleOutputCP();
    for (int byte = 0; byte < 256; ++byte) {
        const char text[1] = {static_cast<char>(byte)};
        if (MultiByteToWideChar(code_page, 0, text, 1, &strays[byte], 1) != 1) strays[byte] = 0xFFFD;
    }
}

bool write_window(HANDLE handle, ConsoleWindow& window, const unsigned char* bytes, size_t count, bool final) {
    wchar_t units[CONSOLE_SLICE + 4];
    do {
        const int slice = count < CONSOLE_SLICE ? static_cast<int>(count) : CONSOLE_SLICE;
        const bool last = slice == static_cast<int>(count);
        const int length = console_units(bytes, slice, final && last, window.carry, strays, units);
        for (int done = 0; done < length;) {
            DWORD written = 0;
            if (!WriteConsoleW(handle, units + done, static_cast<DWORD>(length - done), &written, nullptr)) return false;
            if (written == 0) {
                SetLastError(ERROR_WRITE_FAULT);
                return false;
            }
            done += static_cast<int>(written);
        }
        bytes += slice;
        count -= static_cast<size_t>(slice);
    } while (count > 0);
    return true;
}

bool send_output(HANDLE handle, const unsigned char* bytes, size_t count) {
    if (!output_window.shown) return write_all(handle, bytes, count);
    return write_window(handle, output_window, bytes, count, false);
}

bool send_error(const unsigned char* bytes, size_t count) {
    if (!error_window.shown) return write_all(error_handle, bytes, count);
    return write_window(error_handle, error_window, bytes, count, false);
}

} // namespace

host_blocks::Console<Windows> block_console{nullptr, nullptr, {console_in_block, CONSOLE_BLOCK, 0, 0},
                                            {console_out_block, CONSOLE_BLOCK, 0, 0, send_output}};

void start_console() {
    block_console.input = GetStdHandle(STD_INPUT_HANDLE);
    block_console.output = GetStdHandle(STD_OUTPUT_HANDLE);
    error_handle = GetStdHandle(STD_ERROR_HANDLE);
    output_window.shown = is_console_window(block_console.output);
    error_window.shown = is_console_window(error_handle);
    if (output_window.shown || error_window.shown) read_code_page();
}

int host_error_write(const unsigned char* bytes, int count) {
    if (send_error(bytes, static_cast<size_t>(count))) return count;
    return failed_with(GetLastError());
}

bool deliver_console() {
    bool delivered = deliver(block_console.out, block_console.output);
    // The last bytes of a character cut short are shown as they are.
    if (delivered && output_window.shown && output_window.carry.count > 0) {
        delivered = write_window(block_console.output, output_window, nullptr, 0, true);
        if (!delivered) block_console.out.error = GetLastError();
    }
    if (error_window.shown && error_window.carry.count > 0) {
        (void)write_window(error_handle, error_window, nullptr, 0, true);
    }
    if (!delivered) report_standard_output_failure(reason_for(block_console.out.error));
    return delivered;
}

void give_back_console_input() { host_blocks::give_back(block_console.in, block_console.input); }
