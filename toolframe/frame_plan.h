// The frame's dispatch as a decision that returns, so that it can be tested
// in-process; open_tool_streams acts on it.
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
