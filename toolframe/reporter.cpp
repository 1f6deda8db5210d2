// The one reporter of the programs: every "program: name: reason" line, from
// the frame and from the hosts alike, on standard error, under the tool's
// own name, in the system's line ends.
#include "frame_internal.h"
#include "host.h"

#include <cstring>

namespace {

const char* program = "";
bool standard_output_reported = false;

void error_text(const char* text) {
    (void)host_error_write(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
}

} // namespace

void take_program_name(const ToolDescription& tool) { program = command_name(tool); }

const char* program_name() { return program; }

void report_line(std::initializer_list<const char*> texts) {
    // Before the tool is known (a failure at start) the line names no program.
    if (program[0] != '\0') {
        error_text(program);
        error_text(": ");
    }
    for (const char* text : texts) error_text(text);
    error_text(host_habits().line_end);
}

void note_standard_output_failure_reported() { standard_output_reported = true; }

bool standard_output_failure_reported() { return standard_output_reported; }
