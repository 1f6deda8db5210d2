// Start-up. Kept apart from the rest of the frame so
// that unit tests, which have no tool_main, can link the library without it.
#include "frame_internal.h"
#include "host.h"
#include "streams_internal.h"

void start_process() {
    // A command tail is split only once the memory check has passed: its
    // split lives in static data that the granted block may not reach, so
    // before that it is only read.
    const char* tail = host_command_tail();
    if (host_reserve_memory() < 0) {
        // Data bound for standard output gets no message in it, this one neither.
        const char* output = second_name(host_argument_count(), host_arguments());
        if (tail != nullptr ? tail_output_is_the_console(tail) : output != nullptr && names_the_console(output)) {
            send_messages_to_standard_error(true);
        }
        console_text("not enough memory\n");
        end_process(STATUS_NO_MEMORY);
    }
    if (tail != nullptr) {
        static CommandLine line;
        split_command_tail(tail, line);
        tool_main(line.count, line.arguments);
    } else {
        tool_main(host_argument_count(), host_arguments());
    }
    end_process(STATUS_DONE);
}
