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

constexpr ToolOption XBASE[] = {{'x', "xbase", "  -x, --xbase   count the comment forms of xBase programs\n"}};

constexpr ToolDescription PRGTALLY{"PRGTALLY", false, PARAGRAPHS, "25Oct85", "1.1", XBASE};

} // namespace

void tool_main(int count, const char* const* arguments) {
    ToolRun run = begin_tool_run(PRGTALLY, count, arguments);
    const bool xbase = option_given(run, 'x');
    LineTally all{0, 0, 0};
    ToolStreams streams;
    while (open_tool_streams(run, streams)) {
        const LineTally tally = xbase ? tally_xbase_lines(streams.input) : tally_lines(streams.input);
        // The input is closed, and a read failure reported, before any of the report.
        if (!close_tool_streams(run, streams)) continue;
        // A single file gets the full report, and write_tally_report ends the process there when
        // the file has no program lines, so end_tool_run is not reached. Among many files such a
        // file only shows "-" in its row and the loop goes on.
        if (!run.many_files) {
            write_tally_report(tally, xbase);
            continue;
        }
        write_tally_line(tally, run.name, xbase);
        // A file that close_tool_streams turned down never gets here, so the sums cover just the
        // rows written.
        all.total_lines += tally.total_lines;
        all.comment_lines += tally.comment_lines;
        all.blank_lines += tally.blank_lines;
    }
    // The ratio is taken from the sums: files of 1 to 2 and 3 to 3 give 4 to 5, 0.800.
    if (run.many_files) write_tally_line(all, "total", xbase);
    end_tool_run();
}
