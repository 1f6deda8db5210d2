// RUNCASE PARAGRAPHS [!FAULT] ERRORS PROGRAM [ARGUMENTS]: runs PROGRAM with its
// arguments, its standard error going to the new file ERRORS, and ends with
// the program's exit status. A test helper: COMMAND.COM redirects only
// standard input and output. With PARAGRAPHS other than 0 only that many
// paragraphs of memory are free, in one block at the bottom, when the
// program starts: DOS gives a .COM program the largest free block, so this
// is how a program is started short of memory. It takes the rest itself,
// from the top. FAULT, such as B56.2 or C40.1, is a Ctrl-C (B) or a
// critical error (C) at the entry of the given call (the second 56h, the
// first write to a file) of the program, as DOS would report them
// (run_case_start.S).
#include "dos_system.h"

extern "C" const volatile std::uint8_t dos_psp[256];
extern "C" const unsigned char __static_end[];
extern "C" int run_case_exec(std::uint32_t path, std::uint32_t parameters);
extern "C" void run_case_hook_install();
extern "C" void run_case_hook_remove();
extern "C" char run_case_fault_kind;
extern "C" std::uint8_t run_case_fault_function;
extern "C" std::uint16_t run_case_fault_count;

namespace {

struct [[gnu::packed]] ExecParameters {
    std::uint16_t environment; // segment
    std::uint16_t tail_offset;
    std::uint16_t tail_segment;
    std::uint16_t first_fcb_offset;
    std::uint16_t first_fcb_segment;
    std::uint16_t second_fcb_offset;
    std::uint16_t second_fcb_segment;
};

constexpr std::uint16_t LAST_FIT = 2;
constexpr std::uint16_t FIRST_FIT = 0;

// An environment of no strings, so that the copy DOS makes for the
// program is a few paragraphs, always the same.
alignas(16) char environment[16];
char path[128];
char errors[128];
char tail[130]; // its length, the text and a CR
unsigned char fcb[37];
ExecParameters parameters;

std::uint16_t offset(const void* pointer) { return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer)); }

bool call(std::uint8_t function, DosRegisters& registers) {
    registers.ax = static_cast<std::uint16_t>(function << 8 | (registers.ax & 0xFF));
    dos_call(&registers);
    return (registers.flags & 1) == 0;
}

[[noreturn]] void end(std::uint8_t status) {
    DosRegisters registers{};
    registers.ax = status;
    (void)call(0x4C, registers);
    for (;;) {
    }
}

[[noreturn]] void refuse(const char* reason) {
    int length = 0;
    while (reason[length] != '\0') ++length;
    DosRegisters registers{};
    registers.bx = 2;
    registers.cx = static_cast<std::uint16_t>(length);
    registers.dx = offset(reason);
    (void)call(0x40, registers);
    end(255);
}

bool blank(char c) { return c == ' ' || c == '\t'; }

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "!B56.2" into the hook's fault; false when it is no fault.
bool take_fault(const volatile std::uint8_t* text, int& at) {
    const char kind = static_cast<char>(text[at + 1]);
    const int high = hex_digit(static_cast<char>(text[at + 2]));
    const int low = hex_digit(static_cast<char>(text[at + 3]));
    if ((kind != 'B' && kind != 'C') || high < 0 || low < 0 || text[at + 4] != '.') return false;
    run_case_fault_kind = kind;
    run_case_fault_function = static_cast<std::uint8_t>(high * 16 + low);
    run_case_fault_count = 0;
    for (at += 5; text[at] >= '0' && text[at] <= '9'; ++at) run_case_fault_count = static_cast<std::uint16_t>(run_case_fault_count * 10 + (text[at] - '0'));
    return run_case_fault_count != 0;
}

// The next run of non-blank characters from at into out, ended by a zero.
void take_word(const volatile std::uint8_t* text, int& at, char* out) {
    int length = 0;
    for (; at < 127 && text[at] != '\r' && !blank(static_cast<char>(text[at])); ++at) out[length++] = static_cast<char>(text[at]);
    out[length] = '\0';
}

// Leaves only paragraphs free below the memory this takes from the top.
void leave_free(std::uint32_t paragraphs) {
    DosRegisters registers{};
    registers.ax = 0x01;
    registers.bx = LAST_FIT;
    (void)call(0x58, registers);
    registers = DosRegisters{};
    registers.bx = 0xFFFF;
    (void)call(0x48, registers);
    const std::uint16_t largest = registers.bx;
    if (largest <= paragraphs + 1) refuse("RUNCASE: less memory is free than asked for\r\n");
    registers = DosRegisters{};
    registers.bx = static_cast<std::uint16_t>(largest - paragraphs - 1);
    if (!call(0x48, registers)) refuse("RUNCASE: cannot take the memory\r\n");
    registers = DosRegisters{};
    registers.ax = 0x01;
    registers.bx = FIRST_FIT;
    (void)call(0x58, registers);
}

// Standard error (handle 2) becomes the new file name.
void errors_to(const char* name) {
    DosRegisters registers{};
    registers.dx = offset(name);
    if (!call(0x3C, registers)) refuse("RUNCASE: cannot create the file for standard error\r\n");
    const std::uint16_t file = registers.ax;
    registers = DosRegisters{};
    registers.bx = file;
    registers.cx = 2;
    if (!call(0x46, registers)) refuse("RUNCASE: cannot redirect standard error\r\n");
    registers = DosRegisters{};
    registers.bx = file;
    (void)call(0x3E, registers);
}

} // namespace

extern "C" [[noreturn]] void run_case_main(std::uint32_t segment) {
    const volatile std::uint8_t* text = dos_psp + 0x81;
    int at = 0;
    while (blank(static_cast<char>(text[at]))) ++at;
    std::uint32_t paragraphs = 0;
    bool number = false;
    for (; text[at] >= '0' && text[at] <= '9'; ++at, number = true) paragraphs = paragraphs * 10 + (text[at] - '0');
    while (blank(static_cast<char>(text[at]))) ++at;
    bool fault = true;
    if (text[at] == '!') {
        fault = take_fault(text, at);
        while (blank(static_cast<char>(text[at]))) ++at;
    }
    take_word(text, at, errors);
    while (blank(static_cast<char>(text[at]))) ++at;
    // The program's tail begins right after its name, blanks and all.
    take_word(text, at, path);
    int count = 0;
    for (; at < 127 && text[at] != '\r'; ++at) tail[1 + count++] = static_cast<char>(text[at]);
    tail[0] = static_cast<char>(count);
    tail[1 + count] = '\r';
    if (!number || !fault || errors[0] == '\0' || path[0] == '\0') refuse("usage: RUNCASE PARAGRAPHS [!FAULT] ERRORS PROGRAM [ARGUMENTS]\r\n");

    DosRegisters registers{};
    registers.bx = static_cast<std::uint16_t>((offset(__static_end) + 15) / 16);
    if (!call(0x4A, registers)) refuse("RUNCASE: cannot shrink its own block\r\n");
    if (paragraphs != 0) leave_free(paragraphs);
    errors_to(errors);

    const auto own = static_cast<std::uint16_t>(segment);
    parameters = {static_cast<std::uint16_t>(own + offset(environment) / 16), offset(tail), own, offset(fcb), own,
                  offset(fcb), own};
    const bool hooked = run_case_fault_kind != 0;
    if (hooked) run_case_hook_install();
    const int result = run_case_exec(offset(path), offset(&parameters));
    if (hooked) run_case_hook_remove();
    if (result != 0) refuse("RUNCASE: cannot run the program\r\n");
    registers = DosRegisters{};
    (void)call(0x4D, registers);
    end(static_cast<std::uint8_t>(registers.ax & 0xFF));
}
