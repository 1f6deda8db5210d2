// The process: its arguments, its start and its end.
#include "host.h"
#include "windows_host.h"

#include <cstring>

namespace {

int argument_count = 0;
char** argument_list = nullptr;

void say(const char* text) {
    (void)host_error_write(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
}

// The program's name as a user calls it: no folder, no ".exe".
void say_program_name() {
    if (argument_count == 0 || argument_list[0] == nullptr) return;
    const char* name = argument_list[0];
    for (const char* place = name; *place != '\0'; ++place) {
        if (*place == '\\' || *place == '/' || *place == ':') name = place + 1;
    }
    char shown[64];
    size_t length = std::strlen(name);
    if (length >= 4 && name[length - 4] == '.' && (name[length - 3] | 0x20) == 'e' && (name[length - 2] | 0x20) == 'x' &&
        (name[length - 1] | 0x20) == 'e') {
        length -= 4;
    }
    if (length == 0 || length >= sizeof shown) return;
    std::memcpy(shown, name, length);
    shown[length] = '\0';
    say(shown);
    say(": ");
}

} // namespace

void report_failure(const char* what, const char* reason) {
    say_program_name();
    say(what);
    say(": ");
    say(reason);
    say("\r\n");
}

void host_start(int count, char** arguments) {
    argument_count = count;
    argument_list = arguments;
    // A drive with no medium is then a failed open, not a dialog box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    start_console();
}

const char* host_command_tail() { return nullptr; }
int host_argument_count() { return argument_count; }
const char* const* host_arguments() { return argument_list; }

void host_end(int status) {
    bool failed = !deliver_all_files();
    host_discard_replacement();
    failed = !deliver_printer() || failed;
    failed = !deliver_console() || failed;
    give_back_console_input();
    ExitProcess(static_cast<UINT>(failed && status == 0 ? 1 : status));
}
