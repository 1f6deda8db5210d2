// Kept apart from the rest of the frame so that unit tests, which have no
// tool_main, can link the library without it.
#include "host.h"
#include "toolframe.h"

void start_process() {
    if (host_reserve_memory() < 0) {
        console_text("not enough memory\n");
        end_process(STATUS_NO_MEMORY);
    }
    tool_main(host_argument_count(), host_arguments());
    end_process(STATUS_DONE);
}
