// PRGTALLY: counts the comment and program lines of a dBASE program.
#include "prgtally_core.h"
#include "toolframe.h"

namespace {

constexpr const char* PURPOSE_PARAGRAPH[] = {
    "The input file should be a dBASE .PRG file. This file is\n",
    "examined for the number of comment lines within it. The ratio\n",
    "of comment lines to program lines is output at program end.\n",
};

constexpr UsageParagraph PARAGRAPHS[] = {PURPOSE_PARAGRAPH};

constexpr ToolDescription PRGTALLY{"PRGTALLY", false, PARAGRAPHS, "25Oct85", "1.1"};

} // namespace

void tool_main(int count, const char* const* arguments) {
    const ToolStreams streams = open_tool_streams(PRGTALLY, count, arguments);
    const LineTally tally = tally_lines(streams.input);
    // The input is closed, and a read failure reported, before any of the report.
    close_tool_streams(PRGTALLY, streams, arguments);
    write_tally_report(tally);
    end_process(STATUS_DONE);
}
