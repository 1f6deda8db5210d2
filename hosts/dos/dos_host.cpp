// The DOS host: the process, the console, the printer and the failure
// reasons. Files are in dos_files.cpp (handle mode) and dos_records.cpp
// (record mode), replacing a file in place in dos_replace.cpp.
#include "critical_error.h"
#include "dos_system.h"
#include "host.h"
#include "toolframe.h"

// Placed by the linker script: the program segment prefix at offset 0.
extern "C" const volatile std::uint8_t dos_psp[256];
// In dos_interrupts.S, with what the critical-error handler keeps and answers.
extern "C" void dos_critical_error_handler();
extern "C" void dos_break_handler();
extern "C" {
std::uint16_t dos_critical_error = 0;
std::uint8_t dos_critical_answer = CRITICAL_ABORT;
}

namespace {

constexpr int COMMAND_TAIL_OFFSET = 0x81;
constexpr std::uint16_t STANDARD_INPUT = 0;
constexpr std::uint16_t STANDARD_ERROR = 2;
constexpr std::uint16_t STANDARD_PRINTER = 4;
constexpr unsigned char CONSOLE_END_MARK = 0x1A;

dos::Mode run_mode = dos::Mode::HANDLE;
int run_version = 0;
const char* failure_reason = "";
const char* const NO_ARGUMENTS[] = {""};

struct ErrorText {
    std::uint16_t code;
    const char* text;
};

constexpr ErrorText ERROR_TEXTS[] = {
    {1, "Invalid function"},      {2, "File not found"},        {3, "Path not found"},
    {4, "Too many open files"},   {5, "Access denied"},         {6, "Invalid handle"},
    {8, "Not enough memory"},     {15, "Invalid drive"},        {17, "Not the same device"},
    {18, "No more files"},        {19, "Disk write-protected"}, {21, "Drive not ready"},
    {29, "Write fault"},          {30, "Read fault"},           {31, "General failure"},
    {20, "Unknown unit"},         {22, "Unknown command"},      {23, "Data error"},
    {25, "Seek error"},           {26, "Unknown media type"},   {27, "Sector not found"},
    {28, "Printer out of paper"}, {32, "Sharing violation"},    {33, "Lock violation"},
    {80, "File exists"},
};

void set_vector(std::uint8_t number, void (*handler)()) {
    DosRegisters registers{};
    registers.ax = number;
    registers.dx = dos::offset_of(reinterpret_cast<const void*>(handler));
    (void)dos::call(0x25, registers);
}

int write_each(std::uint8_t function, const unsigned char* bytes, int count) {
    for (int place = 0; place < count; ++place) {
        DosRegisters registers{};
        registers.dx = bytes[place];
        (void)dos::call(function, registers);
    }
    return count;
}

} // namespace

namespace dos {

Mode mode() { return run_mode; }
int version() { return run_version; }

bool call(std::uint8_t function, DosRegisters& registers) {
    registers.ax = static_cast<std::uint16_t>(function << 8 | (registers.ax & 0xFF));
    registers.flags = 0;
    dos_call(&registers);
    return (registers.flags & 1) == 0;
}

int write_handle(std::uint16_t handle, const unsigned char* bytes, int count) {
    DosRegisters registers{};
    registers.bx = handle;
    registers.cx = static_cast<std::uint16_t>(count);
    registers.dx = offset_of(bytes);
    if (!call(0x40, registers)) return failed_with_code(registers.ax);
    // A write that takes fewer bytes than it was handed found the disk full.
    if (registers.ax != count) return failed("Disk full");
    return count;
}

int failed(const char* reason) {
    failure_reason = reason;
    return -1;
}

int failed_with_code(std::uint16_t code) {
    // A call the critical-error handler failed says only that; the handler
    // kept what went wrong.
    if (code == FAILED_ON_CRITICAL_ERROR) code = critical_error_code(dos_critical_error);
    for (const ErrorText& error : ERROR_TEXTS) {
        if (error.code == code) return failed(error.text);
    }
    return failed("DOS error");
}

} // namespace dos

// Entered from dos_start.S once the processor and the working memory have
// been checked, on the stack at the top of the room.
extern "C" [[noreturn]] void dos_main(std::uint32_t) {
    host_start(0, nullptr);
    start_process();
}

void host_start(int, char**) {
    DosRegisters registers{};
    (void)dos::call(0x30, registers);
    // MS-DOS 1.x knows no function 30h and leaves AL at 0.
    const int major = registers.ax & 0xFF;
    run_version = major * 100 + (registers.ax >> 8);
    run_mode = major >= 2 ? dos::Mode::HANDLE : dos::Mode::RECORD;
    dos_critical_answer = critical_error_answer(run_version);
    set_vector(0x23, dos_break_handler);
    set_vector(0x24, dos_critical_error_handler);
}

// Ctrl-C, from dos_interrupts.S: the file being replaced is put back and
// its replacement removed before the run ends, with status 1 (or, under
// MS-DOS 1.x, through the plain end).
extern "C" [[noreturn]] void dos_break() { host_end(STATUS_FILE_ERROR); }

// The start-up code has checked the working memory before any of the
// program ran (dos_start.S): a program short of it never gets here.
int host_reserve_memory() { return 0; }

const char* host_command_tail() { return const_cast<const char*>(reinterpret_cast<const volatile char*>(dos_psp) + COMMAND_TAIL_OFFSET); }
int host_argument_count() { return 1; }
const char* const* host_arguments() { return NO_ARGUMENTS; }

void host_end(int status) {
    host_discard_replacement();
    DosRegisters registers{};
    registers.ax = static_cast<std::uint16_t>(status & 0xFF);
    // MS-DOS 1.x has no exit status: its plain end, function 0.
    (void)dos::call(dos::mode() == dos::Mode::HANDLE ? 0x4C : 0x00, registers);
    for (;;) {
    }
}

const char* host_failure_reason() { return failure_reason; }

int host_console_read(unsigned char* buffer, int count) {
    if (dos::mode() == dos::Mode::HANDLE) {
        DosRegisters registers{};
        registers.bx = STANDARD_INPUT;
        registers.cx = static_cast<std::uint16_t>(count);
        registers.dx = dos::offset_of(buffer);
        return dos::call(0x3F, registers) ? registers.ax : dos::failed_with_code(registers.ax);
    }
    // The keyboard with echo, one key at a time; under MS-DOS 1.x nothing
    // but Ctrl-Z ends it, whoever reads.
    DosRegisters registers{};
    (void)dos::call(0x01, registers);
    buffer[0] = static_cast<unsigned char>(registers.ax & 0xFF);
    return buffer[0] == CONSOLE_END_MARK ? 0 : 1;
}

// Display output, which is standard output, one byte per call.
int host_console_write(const unsigned char* bytes, int count) { return write_each(0x02, bytes, count); }

int host_console_flush() { return 0; }

// Standard error is the console on DOS (COMMAND.COM cannot redirect it);
// MS-DOS 1.x has no handle for it at all. The frame ends its lines in CR LF.
int host_error_write(const unsigned char* bytes, int count) {
    if (count == 0) return 0;
    if (dos::mode() == dos::Mode::RECORD) return host_console_write(bytes, count);
    return dos::write_handle(STANDARD_ERROR, bytes, count);
}

// Handle mode writes the standard printer handle; function 05h, the
// printer output of MS-DOS 1.x, is kept for record mode.
int host_printer_write(const unsigned char* bytes, int count) {
    if (dos::mode() == dos::Mode::RECORD) return write_each(0x05, bytes, count);
    return dos::write_handle(STANDARD_PRINTER, bytes, count);
}

int host_printer_close() { return 0; }
