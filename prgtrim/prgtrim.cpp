// PRGTRIM: copies a dBASE program without its comment lines and indents.
#include "prgtrim_core.h"
#include "toolframe.h"

namespace {

constexpr const char* INPUT_PARAGRAPH[] = {
    "The input file is assumed to be a dBASE .PRG file.\n",
};

constexpr const char* OUTPUT_PARAGRAPH[] = {
    "The output file is merely a copy of the input file with the\n",
    "comment lines and leading spaces before code lines stripped\n",
    "from it .\n",
};

constexpr UsageParagraph PARAGRAPHS[] = {INPUT_PARAGRAPH, OUTPUT_PARAGRAPH};

constexpr ToolDescription PRGTRIM{"PRGTRIM", true, PARAGRAPHS, "25Oct85", "1.0"};

} // namespace

void tool_main(int count, const char* const* arguments) {
    const ToolStreams streams = open_tool_streams(PRGTRIM, count, arguments);
    strip_comments_and_indent(streams.input, streams.output);
    close_tool_streams(PRGTRIM, streams, arguments);
    end_process(STATUS_DONE);
}
