// SEVENBIT: copies any file into 7-bit printable text.
#include "sevenbit_core.h"
#include "toolframe.h"

namespace {

constexpr const char* HIGH_BIT_PARAGRAPH[] = {
    "The input file's characters have the high bit of the ASCII\n",
    "character turned off. The resulting character is then checked\n",
    "to see if it is a printable character. If it is not, it is\n",
    "replaced with a period (.). The only exceptions to this are\n",
    "the 3 characters TAB (hex 09) LF (hex 0a) and CR (hex 0d).\n",
};

constexpr const char* LINE_END_PARAGRAPH[] = {
    "When a CR is followed by a LF, they are both written to the\n",
    "output file; if a CR is not followed by a LF, then the CR\n",
    "becomes a period.\n",
};

// The second paragraph narrows what the first says of CR, so it has to follow it.
constexpr UsageParagraph PARAGRAPHS[] = {HIGH_BIT_PARAGRAPH, LINE_END_PARAGRAPH};

// The empty braces mean no option of its own: -x, which prgtrim takes, is refused here as unknown.
constexpr ToolDescription SEVENBIT{"SEVENBIT", true, PARAGRAPHS, "08Oct85", "1.1", {}};

} // namespace

void tool_main(int count, const char* const* arguments) {
    ToolRun run = begin_tool_run(SEVENBIT, count, arguments);
    ToolStreams streams;
    // Streams are opened, filtered and closed one pair at a time, so with -i a file that fails
    // does not keep the next from its turn.
    while (open_tool_streams(run, streams)) {
        filter_seven_bit(streams.input, streams.output);
        (void)close_tool_streams(run, streams);
    }
    end_tool_run();
}
