// The one reporter of the programs: every "program: name: reason" line, from
// the frame and from the hosts alike, on standard error, under the tool's
// own name.
#include "frame_internal.h"
#include "host.h"

#include <cstring>

namespace {

char program[16];
bool standard_output_reported = false;

void error_text(const char* text) {
    (void)host_error_write(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
}

} // namespace

void take_program_name(const ToolDescription& tool) {
    std::size_t length = 0;
    for (; tool.printed_name[length] != '\0' && length + 1 < sizeof program; ++length) {
        const char letter = tool.printed_name[length];
        program[length] = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    }
    program[length] = '\0';
}

const char* program_name() { return program; }

void report_line(std::initializer_list<const char*> texts) {
    // Before the tool is known (a failure at start) the line names no program.
    if (program[0] != '\0') {
        error_text(program);
        error_text(": ");
    }
    for (const char* text : texts) error_text(text);
    error_text("\n");
}

void note_standard_output_failure_reported() { standard_output_reported = true; }

bool standard_output_failure_reported() { return standard_output_reported; }
