// The command frame's original forms: the dispatch before a tool's work on
// one input (and one output), its fixed messages, and the screens.
#include "frame_internal.h"
#include "host.h"
#include "streams_internal.h"

#include <cstring>

FramePlan plan_tool_streams(const ToolDescription& tool, const char* input, const char* output) {
    ToolStreams streams{NO_STREAM, NO_STREAM};
    streams.input = open_for_reading(input);
    if (streams.input == NO_STREAM) return {FrameOutcome::CANNOT_OPEN_INPUT, streams};
    if (!tool.takes_output) return {FrameOutcome::RUN_TOOL, streams};
    if (output == nullptr) return {FrameOutcome::MISSING_OUTPUT, streams};
    // "-" twice is standard input and standard output, two streams.
    if (std::strcmp(input, output) == 0 && std::strcmp(input, "-") != 0) return {FrameOutcome::SAME_NAME, streams};
    // Standard output appended to the input would read its own output back
    // until the disk is full. (PRN: and LST: as the input are no file.)
    if (names_the_console(output) && (names_the_console(input) || !is_reserved_name(input)) &&
        host_output_is_input(names_the_console(input) ? nullptr : input) == 1) {
        return {FrameOutcome::SAME_NAME, streams};
    }

    streams.output = open_for_writing(output);
    if (streams.output == NO_STREAM) streams.output = create_for_writing(output);
    if (streams.output == NO_STREAM) return {FrameOutcome::CANNOT_CREATE_OUTPUT, streams};
    // One file under two names is the same name to the user, or the output
    // would overwrite the input while it is read. Both are open, so no name
    // can change in between, and nothing has been written or cut yet.
    if (streams_share_a_file(streams.input, streams.output)) {
        release_stream(streams.output);
        streams.output = NO_STREAM;
        return {FrameOutcome::SAME_NAME, streams};
    }
    return {FrameOutcome::RUN_TOOL, streams};
}

ToolStreams open_classic_streams(const ToolDescription& tool, const char* input, const char* output) {
    const FramePlan plan = plan_tool_streams(tool, input, output);
    switch (plan.outcome) {
    case FrameOutcome::RUN_TOOL: return plan.streams;
    case FrameOutcome::CANNOT_OPEN_INPUT: console_format("\nCannot open input file %s\n", input); break;
    case FrameOutcome::MISSING_OUTPUT: console_format("\nMissing Output Filename\n"); break;
    case FrameOutcome::SAME_NAME:
        console_format("\nInput filename and output filename cannot be the same.\n");
        break;
    case FrameOutcome::CANNOT_CREATE_OUTPUT:
        console_format("\nCannot create output file %s\n", output);
        break;
    }
    end_process(STATUS_FILE_ERROR);
}

void close_classic_streams(const ToolDescription& tool, ToolStreams streams, const char* input, const char* output) {
    const bool read_failed = close_stream(streams.input) < 0;
    const bool write_failed = tool.takes_output && close_stream(streams.output) < 0;
    // A damaged input makes the whole output suspect, so it is the one named.
    if (read_failed) {
        console_format("\nCannot read input file %s\n", input);
    } else if (write_failed) {
        console_format("\nCannot write output file %s\n", output);
        // That failure of standard output is said; the host's end says no more.
        if (names_the_console(output)) note_standard_output_failure_reported();
    } else {
        return;
    }
    end_process(STATUS_FILE_ERROR);
}

void write_usage_screen(const ToolDescription& tool) {
    console_text("\n");
    console_text("Syntax: ");
    console_text(tool.printed_name);
    console_text(tool.takes_output ? " <infile> <outfile>\n" : " <infile>\n");
    console_text("where   infile  is the filespec for the input data\n");
    if (tool.takes_output) console_text("        outfile is the filespec for the output data\n");
    console_text("\n");
    for (const UsageParagraph& paragraph : tool.usage_paragraphs) {
        for (const char* line : paragraph) console_text(line);
        console_text("\n");
    }
}

void write_help_screen(const ToolDescription& tool) {
    write_usage_screen(tool);
    console_text("Options:\n");
    if (tool.takes_output) {
        console_text("  -i FILE...    convert each FILE in place\n");
    } else {
        console_text("  FILE FILE...  one line for each FILE, then their total\n");
    }
    for (const ToolOption& option : tool.options) console_text(option.help_line);
    console_text("  -             as a name: standard input or output, byte for byte\n");
    console_text("  --            ends the options: every argument after it is a name\n");
    console_text("  --help        this screen; --version: the banner\n");
    console_text("\n");
}

void write_banner(const ToolDescription& tool) {
    console_text("\n");
    console_text("PROGRAM: ");
    console_text(tool.printed_name);
    console_text("\n");
    console_text("Author : Vellowick\n");
    console_text("Date   : ");
    console_text(tool.banner_date);
    console_text("\n");
    console_text("Version: ");
    console_text(tool.banner_version);
    console_text("\n");
}

void end_process(ExitStatus status) {
    deliver_console_output();
    host_end(status);
}
