// Start-up. Kept apart from the rest of the frame so
// that unit tests, which have no tool_main, can link the library without it.
#include "frame_internal.h"
#include "host.h"

// The working-memory check is the first step of begin_tool_run, once the
// command line tells where messages go.
void start_process() {
    if (const char* tail = host_command_tail()) {
        static CommandLine line;
        split_command_tail(tail, line);
        tool_main(line.count, line.arguments);
    } else {
        tool_main(host_argument_count(), host_arguments());
    }
    end_process(STATUS_DONE);
}
