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

char lower(char letter) { return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter; }

// "-x" or "--long"; where the system's users type option letters in either
// case, "-X" as well.
bool is_option_named(const char* argument, char letter, const char* long_name) {
    const bool either_case = host_habits().dos_switches;
    const bool short_form = argument[2] == '\0' && (argument[1] == letter || (either_case && lower(argument[1]) == letter));
    return short_form || (long_name != nullptr && argument[1] == '-' && is_same(argument + 2, long_name));
}

int option_index(const ToolDescription& tool, const char* argument) {
    for (std::size_t index = 0; index < tool.options.size(); ++index) {
        const ToolOption& option = tool.options[index];
        if (is_option_named(argument, option.letter, option.long_name)) return static_cast<int>(index);
    }
    return -1;
}

// A name that stands for the files it matches: only where the shell leaves
// wildcards to the program, and only where many names are taken (-i, and
// prgtally), so the copying tools' two names keep their meaning.
bool is_pattern(const ToolRun& run, const char* name) {
    const bool many_names = run.in_place || !run.tool->takes_output;
    return many_names && is_wildcard_pattern(name);
}

// The next name typed from run.next on, or nullptr.
const char* next_typed_name(ToolRun& run) {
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

void report_name(ToolRun& run, const char* name, const char* reason);

// The next name of the command line, or nullptr: a pattern gives the files
// it matches, one at a time, as a shell would have given them; one that
// matches none is reported and passed over.
const char* next_name(ToolRun& run) {
    const char* match = nullptr;
    if (run.matching) {
        const int found = host_next_match(&match);
        if (found == 1) return match;
        run.matching = false;
        // The pattern is the last argument taken.
        if (found < 0) report_name(run, run.arguments[run.next - 1], host_failure_reason());
    }
    const char* typed;
    while ((typed = next_typed_name(run)) != nullptr) {
        if (!is_pattern(run, typed)) return typed;
        const int found = host_first_match(typed, &match);
        if (found == 1) {
            run.matching = true;
            return match;
        }
        report_name(run, typed, found == 0 ? "no such file" : host_failure_reason());
    }
    return nullptr;
}

// How many files pattern matches: 0, 1, or 2 for two or more.
int count_matches(const char* pattern) {
    const char* match = nullptr;
    if (host_first_match(pattern, &match) != 1) return 0;
    return host_next_match(&match) == 1 ? 2 : 1;
}

} // namespace

const char* command_name(const ToolDescription& tool) {
    static char name[16];
    std::size_t length = 0;
    for (; tool.printed_name[length] != '\0' && length + 1 < sizeof name; ++length) {
        name[length] = lower(tool.printed_name[length]);
    }
    name[length] = '\0';
    return name;
}

namespace {

void report_name(ToolRun& run, const char* name, const char* reason) {
    report_line({name, ": ", reason});
    run.failed = true;
}

void report_file(ToolRun& run, const char* reason) { report_name(run, run.name, reason); }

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



} // namespace

bool names_the_console(const char* name) {
    if (is_same(name, "-")) return true;
    return lower(name[0]) == 'c' && lower(name[1]) == 'o' && lower(name[2]) == 'n' && name[3] == ':' && name[4] == '\0';
}

CommandPlan plan_command_line(const ToolDescription& tool, int count, const char* const* arguments) {
    CommandPlan plan{CommandOutcome::RUN_TOOL, ToolRun{&tool, count, arguments, 0, false, false, 0, nullptr, nullptr, 1, false, false, false},
                     nullptr};
    ToolRun& run = plan.run;
    // The original forms first: nothing typed, or a first argument that
    // begins with "?" or "#".
    if (count <= 1 || arguments[1][0] == '?') return {CommandOutcome::USAGE, run, nullptr};
    if (arguments[1][0] == '#') return {CommandOutcome::BANNER, run, nullptr};
    const bool dos_switches = host_habits().dos_switches;
    bool past_options = false;
    bool table = false;
    const char* last_name = nullptr;
    for (int index = 1; index < count; ++index) {
        const char* argument = arguments[index];
        if (!past_options && dos_switches && is_same(argument, "/?")) {
            return {CommandOutcome::HELP, run, nullptr};
        } else if (past_options || !is_option(argument)) {
            ++run.names;
            if (run.names == 2) run.output_name = argument;
            last_name = argument;
        } else if (is_same(argument, "--")) {
            past_options = true;
        } else if (is_same(argument, "--help")) {
            return {CommandOutcome::HELP, run, nullptr};
        } else if (is_same(argument, "--version")) {
            return {CommandOutcome::VERSION, run, nullptr};
        } else if (tool.takes_output && is_option_named(argument, 'i', nullptr)) {
            run.in_place = true;
        } else if (!tool.takes_output && is_option_named(argument, 't', "table")) {
            table = true;
        } else if (const int option = option_index(tool, argument); option >= 0) {
            run.options |= 1u << option;
        } else {
            return {CommandOutcome::UNKNOWN_OPTION, run, argument};
        }
    }
    if (run.names == 0) return {run.in_place ? CommandOutcome::NO_NAMES_TO_CONVERT : CommandOutcome::USAGE, run, nullptr};
    // A shell that expands *.prg must never turn into an overwritten file.
    if (tool.takes_output && !run.in_place && run.names > 2) return {CommandOutcome::TOO_MANY_NAMES, run, nullptr};
    if (!tool.takes_output || run.in_place) run.output_name = nullptr;
    run.many_files = !tool.takes_output && (run.names > 1 || table);
    // One pattern is the names a shell would have given: the table when it
    // matches two files or more.
    if (!tool.takes_output && !run.many_files && is_pattern(run, last_name)) run.many_files = count_matches(last_name) > 1;
    return plan;
}

ToolRun begin_tool_run(const ToolDescription& tool, int count, const char* const* arguments) {
    take_program_name(tool);
    const CommandPlan plan = plan_command_line(tool, count, arguments);
    const ToolRun& run = plan.run;
    // When the data goes to standard output, no message may land in it, not
    // even the memory message.
    if (run.output_name != nullptr && names_the_console(run.output_name)) send_messages_to_standard_error(true);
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
    case CommandOutcome::VERSION: write_version(tool); end_process(STATUS_DONE);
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
    return plan.run;
}

bool open_tool_streams(ToolRun& run, ToolStreams& streams) {
    if (run.in_place) return open_for_conversion(run, streams);
    if (run.many_files) return open_next_input(run, streams);
    if (run.name != nullptr) return false; // the one file is done
    run.name = next_name(run);
    if (run.name == nullptr) return false; // a pattern that matched nothing, reported
    streams = open_classic_streams(*run.tool, run.name, run.output_name);
    return true;
}

bool close_tool_streams(ToolRun& run, ToolStreams streams) {
    if (!run.in_place && !run.many_files) {
        close_classic_streams(*run.tool, streams, run.name, run.output_name);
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
