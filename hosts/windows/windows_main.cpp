// The process entry: the command line split by the C runtime's rules, the
// arguments held as UTF-8.
#include "command_line.h"
#include "host.h"
#include "toolframe.h"

#include <windows.h>

namespace {

ArgumentList line;

} // namespace

int wmain(int, wchar_t**) {
    if (!split_command_line(GetCommandLineW(), line)) {
        // The system hands over no longer line, so this is not a case a user meets.
        host_start(0, nullptr);
        const char message[] = "the command line is too long\r\n";
        (void)host_error_write(reinterpret_cast<const unsigned char*>(message), sizeof message - 1);
        host_end(STATUS_FILE_ERROR);
    }
    host_start(line.count, line.arguments);
    start_process();
}
