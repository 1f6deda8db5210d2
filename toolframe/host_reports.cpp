// The reporter's door for the hosts, for what they find wrong as they end
// the run. A file of its own, so that a host that never reports (DOS) links
// none of it.
#include "frame_internal.h"
#include "host.h"

void report_failure(const char* what, const char* reason) { report_line({what, ": ", reason}); }

void report_standard_output_failure(const char* reason) {
    if (!standard_output_failure_reported()) report_failure("cannot write standard output", reason);
    note_standard_output_failure_reported();
}
