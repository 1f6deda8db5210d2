// The dispatch: the plan of the command line acted on, its list of names
// walked a file at a time, each file opened, closed and, with -i, put in
// the place of the original; the fixed messages that end a run.
#include "frame_internal.h"
#include "host.h"
#include "streams_internal.h"

#include <cstring>

namespace {

// The run's plan, and where the walk of its list stands.
CommandPlan plan;
int place;     // the place of the name in hand
bool matching; // the file in hand is a match of the pattern at place
bool failed;   // a file of a run over many failed

void report_name(const char* name, const char* reason) {
    report_line({name, ": ", reason});
    failed = true;
}

void report_file(const ToolRun& run, const char* reason) { report_name(run.name, reason); }

// The next name of the list, or nullptr: a pattern gives the files it
// matches, one at a time, as a shell would have given them; one that
// matches none is reported and passed over.
const char* next_name() {
    const char* match = nullptr;
    if (matching) {
        const int found = host_next_match(&match);
        if (found == 1) return match;
        matching = false;
        if (found < 0) report_name(plan.list.arguments[place], host_failure_reason());
    }
    while ((place = next_name_place(plan.list, place)) < plan.list.end) {
        const char* typed = plan.list.arguments[place];
        if (!plan.patterns || !is_wildcard_pattern(typed)) return typed;
        const int found = host_first_match(typed, &match);
        if (found == 1) {
            matching = true;
            return match;
        }
        report_name(typed, found == 0 ? "no such file" : host_failure_reason());
    }
    return nullptr;
}

// Opens a file that can be converted in place: a regular file, read into a
// replacement made beside it. Reports one that cannot be.
bool open_for_conversion(const ToolRun& run, ToolStreams& streams) {
    if (is_reserved_name(run.name)) {
        report_file(run, "Not a regular file");
        return false;
    }
    if (host_plain_file(run.name) != 1) {
        report_file(run, host_failure_reason());
        return false;
    }
    streams = {open_for_reading(run.name), NO_STREAM};
    if (streams.input != NO_STREAM) streams.output = create_replacement(run.name);
    if (streams.output != NO_STREAM) return true;
    report_file(run, stream_failure_reason());
    if (streams.input != NO_STREAM) (void)close_stream(streams.input);
    return false;
}

bool open_input(const ToolRun& run, ToolStreams& streams) {
    streams = {open_for_reading(run.name), NO_STREAM};
    if (streams.input != NO_STREAM) return true;
    report_file(run, stream_failure_reason());
    return false;
}

} // namespace

ClassicStreams try_classic_streams(const ToolDescription& tool, const char* input, const char* output) {
    ToolStreams streams{NO_STREAM, NO_STREAM};
    // The two names of the original forms are never expanded, and no file
    // with a wildcard in its name is read or made where a system allows one.
    if (is_wildcard_pattern(input)) return {Outcome::CANNOT_OPEN_INPUT, streams};
    streams.input = open_for_reading(input);
    if (streams.input == NO_STREAM) return {Outcome::CANNOT_OPEN_INPUT, streams};
    if (!tool.takes_output) return {Outcome::RUN_TOOL, streams};
    if (output == nullptr) return {Outcome::MISSING_OUTPUT, streams};
    // "-" twice is standard input and standard output, two streams.
    if (std::strcmp(input, output) == 0 && std::strcmp(input, "-") != 0) return {Outcome::SAME_NAME, streams};
    if (is_wildcard_pattern(output)) return {Outcome::CANNOT_CREATE_OUTPUT, streams};
    // Standard output appended to the input would read its own output back
    // until the disk is full. (PRN: and LST: as the input are no file.)
    if (names_the_console(output) && (names_the_console(input) || !is_reserved_name(input)) &&
        host_output_is_input(names_the_console(input) ? nullptr : input) == 1) {
        return {Outcome::SAME_NAME, streams};
    }

    streams.output = open_for_writing(output);
    if (streams.output == NO_STREAM) streams.output = create_for_writing(output);
    if (streams.output == NO_STREAM) return {Outcome::CANNOT_CREATE_OUTPUT, streams};
    // One file under two names is the same name to the user, or the output
    // would overwrite the input while it is read. Both are open, so no name
    // can change in between, and nothing has been written or cut yet.
    if (streams_share_a_file(streams.input, streams.output)) {
        release_stream(streams.output);
        streams.output = NO_STREAM;
        return {Outcome::SAME_NAME, streams};
    }
    return {Outcome::RUN_TOOL, streams};
}

ToolStreams open_classic_streams(const ToolDescription& tool, const char* input, const char* output) {
    const ClassicStreams opened = try_classic_streams(tool, input, output);
    if (opened.outcome != Outcome::RUN_TOOL) end_with(tool, opened.outcome, input, output);
    return opened.streams;
}

void close_classic_streams(const ToolDescription& tool, ToolStreams streams, const char* input, const char* output) {
    const bool read_failed = close_stream(streams.input) < 0;
    const bool write_failed = tool.takes_output && close_stream(streams.output) < 0;
    // A damaged input makes the whole output suspect, so it is the one named.
    if (read_failed) end_with(tool, Outcome::CANNOT_READ_INPUT, input, output);
    if (write_failed) end_with(tool, Outcome::CANNOT_WRITE_OUTPUT, input, output);
}

void end_with(const ToolDescription& tool, Outcome outcome, const char* name, const char* output) {
    const char* program = program_name();
    switch (outcome) {
    case Outcome::RUN_TOOL: break;
    case Outcome::USAGE: write_usage_screen(tool); end_process(STATUS_DONE);
    case Outcome::HELP: write_help_screen(tool); end_process(STATUS_DONE);
    case Outcome::BANNER: write_banner(tool); end_process(STATUS_DONE);
    case Outcome::VERSION: write_version(tool); end_process(STATUS_DONE);
    case Outcome::UNKNOWN_OPTION: report_line({"unknown option ", name, " (", program, " --help lists the options)"}); break;
    case Outcome::TOO_MANY_NAMES:
        report_line({"too many names: ", program, " takes an input and an output name; ", program,
                     " -i FILE... converts many files in place"});
        break;
    case Outcome::NO_NAMES_TO_CONVERT: report_line({"-i needs the names of the files to convert"}); break;
    case Outcome::CANNOT_OPEN_INPUT: console_format("\nCannot open input file %s\n", name); break;
    case Outcome::MISSING_OUTPUT: console_format("\nMissing Output Filename\n"); break;
    case Outcome::SAME_NAME: console_format("\nInput filename and output filename cannot be the same.\n"); break;
    case Outcome::CANNOT_CREATE_OUTPUT: console_format("\nCannot create output file %s\n", output); break;
    case Outcome::CANNOT_READ_INPUT: console_format("\nCannot read input file %s\n", name); break;
    case Outcome::CANNOT_WRITE_OUTPUT:
        console_format("\nCannot write output file %s\n", output);
        // That failure of standard output is said; the host's end says no more.
        if (names_the_console(output)) note_standard_output_failure_reported();
        break;
    }
    end_process(STATUS_FILE_ERROR);
}

ToolRun begin_tool_run(const ToolDescription& tool, int count, const char* const* arguments) {
    take_program_name(tool);
    plan = plan_command_line(tool, count, arguments);
    place = 0;
    matching = false;
    failed = false;
    // When the data goes to standard output, no message may land in it, not
    // even the memory message.
    if (plan.output != nullptr && names_the_console(plan.output)) send_messages_to_standard_error(true);
    if (host_reserve_memory() < 0) {
        console_text("not enough memory\n");
        end_process(STATUS_NO_MEMORY);
    }
    if (plan.outcome != Outcome::RUN_TOOL) end_with(tool, plan.outcome, plan.unknown, nullptr);
    return plan.run;
}

bool open_tool_streams(ToolRun& run, ToolStreams& streams) {
    // The original forms take one input; the second name is its output.
    if (plan.kind == NameKind::SOLE_INPUT && run.name != nullptr) return false;
    while ((run.name = next_name()) != nullptr) {
        switch (plan.kind) {
        case NameKind::SOLE_INPUT: streams = open_classic_streams(*plan.tool, run.name, plan.output); return true;
        case NameKind::INPUT: if (open_input(run, streams)) return true; break;
        case NameKind::CONVERTED: if (open_for_conversion(run, streams)) return true; break;
        }
    }
    return false;
}

bool close_tool_streams(ToolRun& run, ToolStreams streams) {
    const bool in_place = plan.kind == NameKind::CONVERTED;
    if (plan.kind == NameKind::SOLE_INPUT) {
        close_classic_streams(*plan.tool, streams, run.name, plan.output);
        return true;
    }
    const bool read = close_stream(streams.input) == 0;
    const char* reason = stream_failure_reason();
    const bool written = !in_place || close_stream(streams.output) == 0;
    if (read) reason = stream_failure_reason();
    if (!read || !written) {
        if (in_place) host_discard_replacement();
        report_file(run, reason);
        return false;
    }
    if (in_place && host_replace(run.name) < 0) {
        report_file(run, host_failure_reason());
        return false;
    }
    return true;
}

bool run_failed() { return failed; }

void end_tool_run() { end_process(failed ? STATUS_FILE_ERROR : STATUS_DONE); }

void end_process(ExitStatus status) {
    deliver_console_output();
    host_end(status);
}
