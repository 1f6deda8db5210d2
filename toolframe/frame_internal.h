// The frame's parts that only start-up and the tests use: the dispatch as
// a decision that returns, so that it can be tested in-process, and the
// splitting of a command tail.
#pragma once

#include "toolframe.h"

enum class FrameOutcome {
    RUN_TOOL,
    USAGE,
    BANNER,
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
// opens the input, checks the output name, opens or creates the output.
[[nodiscard]] FramePlan plan_tool_streams(const ToolDescription& tool, int count,
                                          const char* const* arguments);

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
