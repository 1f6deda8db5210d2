// The frame's parts that only the frame, start-up and the tests use: its
// decisions as functions that return, so that they can be tested
// in-process, and the splitting of a command tail.
#pragma once

#include "toolframe.h"

#include <initializer_list>

// What the command line and the dispatch decide: the tool goes to work, or
// one screen or message ends the process.
enum class Outcome : unsigned char {
    RUN_TOOL,
    USAGE,
    HELP,
    BANNER,
    VERSION,
    UNKNOWN_OPTION,
    TOO_MANY_NAMES,
    NO_NAMES_TO_CONVERT,
    CANNOT_OPEN_INPUT,
    MISSING_OUTPUT,
    SAME_NAME,
    CANNOT_CREATE_OUTPUT,
    CANNOT_READ_INPUT,
    CANNOT_WRITE_OUTPUT,
};

// What every name of a run's list is.
enum class NameKind : unsigned char {
    SOLE_INPUT, // the first name is the one input of the original forms, the second its output
    INPUT,      // one input of many, each given a line of the table
    CONVERTED,  // a file to convert in place
};

// The names of a command line: the arguments at places 1 to end - 1 that
// are no option, every one after the "--" that ends the options included.
struct NameList {
    const char* const* arguments;
    int end;
    int options_end; // the place of the "--" that ends the options, or past every argument
};

// The command line read once: what it decides, the run the tool is handed,
// and the names.
struct CommandPlan {
    Outcome outcome;
    const char* unknown; // the unknown option, for its message
    const ToolDescription* tool;
    ToolRun run;         // its name is nullptr until the dispatch opens a file
    int names;           // how many names were typed, options apart
    NameKind kind;
    bool patterns;       // where the shell leaves wildcards to the program, a name holding one stands for its matches
    const char* output;  // the output of the original forms, or nullptr
    NameList list;
};

// Reads the options and counts the names, and the matches of a lone
// pattern where the shell leaves wildcards to the program; opens nothing.
[[nodiscard]] CommandPlan plan_command_line(const ToolDescription& tool, int count, const char* const* arguments);

// The place of the first name of list after place, or list.end.
[[nodiscard]] int next_name_place(const NameList& list, int place);

// The streams the dispatch on one input (and one output) has opened, and
// its outcome.
struct ClassicStreams {
    Outcome outcome;
    ToolStreams streams; // what has been opened so far, NO_STREAM elsewhere
};

// Runs the dispatch steps in order up to the first that decides the run:
// opens the input, checks the output name (nullptr when none was typed),
// opens or creates the output.
[[nodiscard]] ClassicStreams try_classic_streams(const ToolDescription& tool, const char* input, const char* output);

// The dispatch acted on: returns the streams when the tool is to do its
// work; otherwise writes one file message and ends the process.
[[nodiscard]] ToolStreams open_classic_streams(const ToolDescription& tool, const char* input, const char* output);

// Closes both streams; returns when both closed cleanly, otherwise writes
// "Cannot read input file" or "Cannot write output file" and ends the
// process with STATUS_FILE_ERROR.
void close_classic_streams(const ToolDescription& tool, ToolStreams streams, const char* input, const char* output);

// Writes the screen or the message of an outcome other than RUN_TOOL and
// ends the process: STATUS_DONE after a screen, STATUS_FILE_ERROR after a
// message. name is the unknown option or the input, output the output.
[[noreturn]] void end_with(const ToolDescription& tool, Outcome outcome, const char* name, const char* output);

// True when a file of the run begun last failed.
[[nodiscard]] bool run_failed();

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
