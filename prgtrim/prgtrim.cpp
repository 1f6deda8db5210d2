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

// The letter is the one tool_main asks for, and the text is the line --help prints for it, so a
// new letter has to be put in three places.
constexpr ToolOption XBASE[] = {{'x', "xbase", "  -x, --xbase   keep the meaning of xBase programs\n"}};

constexpr ToolDescription PRGTRIM{"PRGTRIM", true, PARAGRAPHS, "25Oct85", "1.0", XBASE};

} // namespace

void tool_main(int count, const char* const* arguments) {
    ToolRun run = begin_tool_run(PRGTRIM, count, arguments);
    ToolStreams streams;
    // Each turn takes one pair of streams and closes it before the next is opened; -i with several
    // names makes several turns, all with the same choice of stripper.
    while (open_tool_streams(run, streams)) {
        if (option_given(run, 'x')) {
            strip_xbase(streams.input, streams.output);
        } else {
            strip_comments_and_indent(streams.input, streams.output);
        }
        (void)close_tool_streams(run, streams);
    }
    end_tool_run();
}
