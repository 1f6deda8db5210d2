// The command line beyond the original forms: options, many names, and
// conversion in place. One input (and one output) goes on to the original
// dispatch of frame.cpp unchanged.
#include "frame_internal.h"
#include "host.h"
#include "streams_internal.h"

#include <cstring>

namespace {

bool is_same(const char* text, const char* other) { return std::strcmp(text, other) == 0; }

// "-" alone is a name: standard input or output.
bool is_option(const char* argument) { return argument[0] == '-' && argument[1] != '\0'; }

int option_index(const ToolDescription& tool, const char* argument) {
    for (std::size_t index = 0; index < tool.options.size(); ++index) {
        const ToolOption& option = tool.options[index];
        const bool short_form = argument[1] == option.letter && argument[2] == '\0';
        const bool long_form = argument[1] == '-' && is_same(argument + 2, option.long_name);
        if (short_form || long_form) return static_cast<int>(index);
    }
    return -1;
}

// The next name of the command line from run.next on, or nullptr.
const char* next_name(ToolRun& run) {
    while (run.next < run.count) {
        const char* argument = run.arguments[run.next++];
        if (!run.past_options && is_same(argument, "--")) {
            run.past_options = true;
            continue;
        }
        if (run.past_options || !is_option(argument)) return argument;
    }
    return nullptr;
}

void report_file(ToolRun& run, const char* reason) {
    report_line({run.name, ": ", reason});
    run.failed = true;
}

// Opens the next name that can be converted in place: a regular file, read
// into a replacement made beside it.
bool open_for_conversion(ToolRun& run, ToolStreams& streams) {
    while ((run.name = next_name(run)) != nullptr) {
        if (is_reserved_name(run.name)) {
            report_file(run, "Not a regular file");
            continue;
        }
        if (host_plain_file(run.name) != 1) {
            report_file(run, host_failure_reason());
            continue;
        }
        streams.input = open_for_reading(run.name);
        if (streams.input == NO_STREAM) {
            report_file(run, stream_failure_reason());
            continue;
        }
        streams.output = create_replacement(run.name);
        if (streams.output == NO_STREAM) {
            report_file(run, stream_failure_reason());
            (void)close_stream(streams.input);
            continue;
        }
        return true;
    }
    return false;
}

bool open_next_input(ToolRun& run, ToolStreams& streams) {
    while ((run.name = next_name(run)) != nullptr) {
        streams = {open_for_reading(run.name), NO_STREAM};
        if (streams.input != NO_STREAM) return true;
        report_file(run, stream_failure_reason());
    }
    return false;
}

bool is_letter(char text, char upper) { return text == upper || text == upper - 'A' + 'a'; }

// The second name, where a copying tool's output is named, or nullptr.
const char* second_name(ToolRun run) {
    if (next_name(run) == nullptr) return nullptr;
    return next_name(run);
}

} // namespace

bool names_the_console(const char* name) {
    if (is_same(name, "-")) return true;
    return is_letter(name[0], 'C') && is_letter(name[1], 'O') && is_letter(name[2], 'N') && name[3] == ':' &&
           name[4] == '\0';
}

CommandPlan plan_command_line(const ToolDescription& tool, int count, const char* const* arguments) {
    CommandPlan plan{CommandOutcome::RUN_TOOL, ToolRun{&tool, count, arguments, 0, false, false, 0, nullptr, 1, false, false},
                     nullptr};
    ToolRun& run = plan.run;
    // The original forms first: nothing typed, or a first argument that
    // begins with "?" or "#".
    if (count <= 1 || arguments[1][0] == '?') return {CommandOutcome::USAGE, run, nullptr};
    if (arguments[1][0] == '#') return {CommandOutcome::BANNER, run, nullptr};
    bool past_options = false;
    for (int index = 1; index < count; ++index) {
        const char* argument = arguments[index];
        if (past_options || !is_option(argument)) {
            ++run.names;
        } else if (is_same(argument, "--")) {
            past_options = true;
        } else if (is_same(argument, "--help")) {
            return {CommandOutcome::HELP, run, nullptr};
        } else if (is_same(argument, "--version")) {
            return {CommandOutcome::BANNER, run, nullptr};
        } else if (is_same(argument, "-i") && tool.takes_output) {
            run.in_place = true;
        } else if (const int option = option_index(tool, argument); option >= 0) {
            run.options |= 1u << option;
        } else {
            return {CommandOutcome::UNKNOWN_OPTION, run, argument};
        }
    }
    if (run.names == 0) return {run.in_place ? CommandOutcome::NO_NAMES_TO_CONVERT : CommandOutcome::USAGE, run, nullptr};
    // A shell that expands *.prg must never turn into an overwritten file.
    if (tool.takes_output && !run.in_place && run.names > 2) return {CommandOutcome::TOO_MANY_NAMES, run, nullptr};
    run.many_files = !tool.takes_output && run.names > 1;
    return plan;
}

ToolRun begin_tool_run(const ToolDescription& tool, int count, const char* const* arguments) {
    take_program_name(tool);
    const CommandPlan plan = plan_command_line(tool, count, arguments);
    const ToolRun& run = plan.run;
    // When the data goes to standard output, no message may land in it, not
    // even the memory message.
    if (tool.takes_output && !run.in_place && run.names == 2 && names_the_console(second_name(run))) {
        send_messages_to_standard_error(true);
    }
    if (host_reserve_memory() < 0) {
        console_text("not enough memory\n");
        end_process(STATUS_NO_MEMORY);
    }
    const char* name = program_name();
    switch (plan.outcome) {
    case CommandOutcome::RUN_TOOL: break;
    case CommandOutcome::USAGE: write_usage_screen(tool); end_process(STATUS_DONE);
    case CommandOutcome::HELP: write_help_screen(tool); end_process(STATUS_DONE);
    case CommandOutcome::BANNER: write_banner(tool); end_process(STATUS_DONE);
    case CommandOutcome::UNKNOWN_OPTION:
        report_line({"unknown option ", plan.unknown, " (", name, " --help lists the options)"});
        end_process(STATUS_FILE_ERROR);
    case CommandOutcome::TOO_MANY_NAMES:
        report_line({"too many names: ", name, " takes an input and an output name; ", name,
                     " -i FILE... converts many files in place"});
        end_process(STATUS_FILE_ERROR);
    case CommandOutcome::NO_NAMES_TO_CONVERT:
        report_line({"-i needs the names of the files to convert"});
        end_process(STATUS_FILE_ERROR);
    }
    return run;
}

bool open_tool_streams(ToolRun& run, ToolStreams& streams) {
    if (run.in_place) return open_for_conversion(run, streams);
    if (run.many_files) return open_next_input(run, streams);
    if (run.name != nullptr) return false; // the one file is done
    run.name = next_name(run);
    ToolRun rest = run;
    streams = open_classic_streams(*run.tool, run.name, next_name(rest));
    return true;
}

bool close_tool_streams(ToolRun& run, ToolStreams streams) {
    if (!run.in_place && !run.many_files) {
        ToolRun rest = run;
        close_classic_streams(*run.tool, streams, run.name, next_name(rest));
        return true;
    }
    const bool read = close_stream(streams.input) == 0;
    const char* reason = stream_failure_reason();
    const bool written = !run.in_place || close_stream(streams.output) == 0;
    if (read) reason = stream_failure_reason();
    if (!read || !written) {
        if (run.in_place) host_discard_replacement();
        report_file(run, reason);
        return false;
    }
    if (run.in_place && host_replace(run.name) < 0) {
        report_file(run, host_failure_reason());
        return false;
    }
    return true;
}

bool option_given(const ToolRun& run, char letter) {
    for (std::size_t index = 0; index < run.tool->options.size(); ++index) {
        if (run.tool->options[index].letter == letter) return (run.options >> index & 1u) != 0;
    }
    return false;
}

void end_tool_run(const ToolRun& run) { end_process(run.failed ? STATUS_FILE_ERROR : STATUS_DONE); }
