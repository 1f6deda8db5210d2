// The frame's parts that only the frame, start-up and the tests use: its
// decisions as functions that return, so that they can be tested
// in-process, and the splitting of a command tail.
#pragma once

#include "toolframe.h"

#include <initializer_list>

// What the command line asks for, decided before anything is opened.
enum class CommandOutcome {
    RUN_TOOL,
    USAGE,
    HELP,
    BANNER,
    VERSION,
    UNKNOWN_OPTION,
    TOO_MANY_NAMES,
    NO_NAMES_TO_CONVERT,
};

struct CommandPlan {
    CommandOutcome outcome;
    ToolRun run;
    const char* unknown; // the unknown option, for its message
};

// Reads the options and counts the names, and the matches of a lone
// pattern where the shell leaves wildcards to the program; opens nothing.
[[nodiscard]] CommandPlan plan_command_line(const ToolDescription& tool, int count, const char* const* arguments);

// What the dispatch on one input (and one output) decides.
enum class FrameOutcome {
    RUN_TOOL,
    CANNOT_OPEN_INPUT,
    MISSING_OUTPUT,
    SAME_NAME,
    CANNOT_CREATE_OUTPUT,
};

struct FramePlan {
    FrameOutcome outcome;
    ToolStreams streams; // what has been opened so far, NO_STREAM elsewhere
};

// Runs the dispatch steps in order up to the first that decides the run:
// opens the input, checks the output name (nullptr when none was typed),
// opens or creates the output.
[[nodiscard]] FramePlan plan_tool_streams(const ToolDescription& tool, const char* input, const char* output);

// The dispatch acted on: returns the streams when the tool is to do its
// work; otherwise writes one file message and ends the process.
[[nodiscard]] ToolStreams open_classic_streams(const ToolDescription& tool, const char* input, const char* output);

// Closes both streams; returns when both closed cleanly, otherwise writes
// "Cannot read input file" or "Cannot write output file" and ends the
// process with STATUS_FILE_ERROR.
void close_classic_streams(const ToolDescription& tool, ToolStreams streams, const char* input, const char* output);

// True where the shell hands wildcards over as typed and name holds '*' or
// '?'.
[[nodiscard]] bool is_wildcard_pattern(const char* name);

// The usage screen without its first blank line and a paragraph on the
// options, in the system's own line ends.
void write_help_screen(const ToolDescription& tool);

// The tool's name and version, its copyright and licence, in the system's
// own line ends.
void write_version(const ToolDescription& tool);

// The tool's name as a user types it: printed_name in lower case.
[[nodiscard]] const char* command_name(const ToolDescription& tool);

// The reporter. The program's name is taken once, from the tool, in lower
// case; report_line writes it, ": ", the texts and the system's line end to
// standard error.
void take_program_name(const ToolDescription& tool);
[[nodiscard]] const char* program_name();
void report_line(std::initializer_list<const char*> texts);
// A failure of standard output has been said in a message of the frame's,
// so report_standard_output_failure says nothing more.
void note_standard_output_failure_reported();
[[nodiscard]] bool standard_output_failure_reported();

// True for "-" and "CON:" in any letter case: standard input when read,
// standard output when written.
[[nodiscard]] bool names_the_console(const char* name);

// A command tail holds at most 126 characters before its CR, so at most 63
// arguments, each one character and a blank.
inline constexpr int TAIL_CHARACTERS = 126;

struct CommandLine {
    int count;                                // one more than the arguments
    const char* arguments[TAIL_CHARACTERS / 2 + 2]; // slot 0 an empty text, then the arguments
    char texts[TAIL_CHARACTERS + 1 + TAIL_CHARACTERS / 2 + 1];
};

// Splits a command tail as the system hands it over: what comes before its
// first CR or LF, and never more than 126 characters, cut at every run of
// spaces and TABs; there is no quoting. The texts live in line.
void split_command_tail(const char* tail, CommandLine& line);
