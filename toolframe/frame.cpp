// The command frame's original forms: the dispatch before a tool's work on
// one input (and one output), its fixed messages, and the screens.
#include "frame_internal.h"
#include "host.h"
#include "streams_internal.h"

#include <cstring>

namespace {

// Writes text to standard output, each line feed as the system ends a line.
void write_text(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text == '\n') {
            write_line_end(RAW_OUTPUT);
        } else {
            write_byte(RAW_OUTPUT, static_cast<unsigned char>(*text));
        }
    }
}

// The usage screen from its Syntax line on.
void write_usage_lines(const ToolDescription& tool, void (*write)(const char*)) {
    write("Syntax: ");
    write(tool.printed_name);
    write(tool.takes_output ? " <infile> <outfile>\n" : " <infile>\n");
    write("where   infile  is the filespec for the input data\n");
    if (tool.takes_output) write("        outfile is the filespec for the output data\n");
    write("\n");
    for (const UsageParagraph& paragraph : tool.usage_paragraphs) {
        for (const char* line : paragraph) write(line);
        write("\n");
    }
}

} // namespace

bool is_wildcard_pattern(const char* name) {
    if (!host_habits().expands_wildcards) return false;
    // The question mark of Windows' long-name prefix \\?\ is no wildcard.
    if (name[0] == '\\' && name[1] == '\\' && name[2] == '?' && name[3] == '\\') name += 4;
    for (; *name != '\0'; ++name) {
        if (*name == '*' || *name == '?') return true;
    }
    return false;
}

void write_line_end(ByteStream stream) {
    for (const char* end = host_habits().line_end; *end != '\0'; ++end) write_byte(stream, static_cast<unsigned char>(*end));
}

FramePlan plan_tool_streams(const ToolDescription& tool, const char* input, const char* output) {
    ToolStreams streams{NO_STREAM, NO_STREAM};
    // The two names of the original forms are never expanded, and no file
    // with a wildcard in its name is read or made where a system allows one.
    if (is_wildcard_pattern(input)) return {FrameOutcome::CANNOT_OPEN_INPUT, streams};
    streams.input = open_for_reading(input);
    if (streams.input == NO_STREAM) return {FrameOutcome::CANNOT_OPEN_INPUT, streams};
    if (!tool.takes_output) return {FrameOutcome::RUN_TOOL, streams};
    if (output == nullptr) return {FrameOutcome::MISSING_OUTPUT, streams};
    // "-" twice is standard input and standard output, two streams.
    if (std::strcmp(input, output) == 0 && std::strcmp(input, "-") != 0) return {FrameOutcome::SAME_NAME, streams};
    if (is_wildcard_pattern(output)) return {FrameOutcome::CANNOT_CREATE_OUTPUT, streams};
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
    write_usage_lines(tool, console_text);
}

void write_help_screen(const ToolDescription& tool) {
    const HostHabits habits = host_habits();
    write_usage_lines(tool, write_text);
    write_text("Options:\n");
    if (tool.takes_output) {
        write_text("  -i FILE...    convert each FILE in place\n");
    } else {
        write_text("  FILE FILE...  one line for each FILE, then their total\n");
        write_text("  -t, --table   that table for one FILE too\n");
    }
    for (const ToolOption& option : tool.options) write_text(option.help_line);
    write_text("  -             as a name: standard input or output, byte for byte\n");
    write_text("  --            ends the options: every argument after it is a name\n");
    write_text(habits.dos_switches ? "  --help, /?    this screen\n" : "  --help        this screen\n");
    write_text("  --version     the version and the licence\n");
    if (habits.dos_switches) write_text("Option letters may be typed in either case.\n");
    if (habits.expands_wildcards) {
        write_text(tool.takes_output ? "With -i, a FILE may hold the wildcards * and ?.\n"
                                     : "A FILE may hold the wildcards * and ?.\n");
    }
}

void write_version(const ToolDescription& tool) {
    write_text(command_name(tool));
    write_text(" (prgtools) " PRGTOOLS_VERSION "\n");
    write_text("Copyright (C) 2026 The prgtools authors\n");
    write_text("License MIT: <https://opensource.org/licenses/MIT>.\n");
    write_text("This is free software: you are free to change and redistribute it.\n");
    write_text("There is NO WARRANTY, to the extent permitted by law.\n");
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
