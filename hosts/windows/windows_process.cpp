// The process: its arguments, its start and its end.
#include "host.h"
#include "windows_host.h"

namespace {

int argument_count = 0;
char** argument_list = nullptr;

} // namespace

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
