// The screens of the frame: the usage screen and the banner of the original
// forms, --help and --version, and the system's line end.
#include "frame_internal.h"
#include "host.h"

namespace {

// Writes text to standard output, each line feed as the system ends a line.
void write_text(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text == '\n') {
            // RAW_OUTPUT passes its bytes on unchanged, so the line feed has to be turned into the
            // host's line end here.
            write_line_end(RAW_OUTPUT);
        } else {
            write_byte(RAW_OUTPUT, static_cast<unsigned char>(*text));
        }
    }
}

// The usage screen from its Syntax line on.
void write_usage_lines(const ToolDescription& tool, void (*write)(const char*)) {
    // The caller's write decides where the lines go and what becomes of each line feed, so that
    // both screens share one wording.
    write("Syntax: ");
    write(tool.printed_name);
    write(tool.takes_output ? " <infile> <outfile>\n" : " <infile>\n");
    write("where   infile  is the filespec for the input data\n");
    if (tool.takes_output) write("        outfile is the filespec for the output data\n");
    write("\n");
    // Nothing is added between the lines of a paragraph, so each must bring its own line feed; the
    // blank line after a paragraph also sets it off from the options of the help screen.
    for (const UsageParagraph& paragraph : tool.usage_paragraphs) {
        for (const char* line : paragraph) write(line);
        write("\n");
    }
}

} // namespace

// For streams that pass bytes through unchanged. Console output puts a CR before every LF itself,
// so a line end of CR LF sent there would come out as CR CR LF.
void write_line_end(ByteStream stream) {
    for (const char* end = host_habits().line_end; *end != '\0'; ++end) write_byte(stream, static_cast<unsigned char>(*end));
}

void write_usage_screen(const ToolDescription& tool) {
    console_text("\n");
    write_usage_lines(tool, console_text);
}

// Unlike the usage screen, this goes to standard output through write_text, so it can be
// redirected as ordinary output.
void write_help_screen(const ToolDescription& tool) {
    const HostHabits habits = host_habits();
    write_usage_lines(tool, write_text);
    write_text("Options:\n");
    // A tool that takes an output file reads a second name as that file, so it needs -i for
    // several inputs; the other tools take a plain list of names.
    if (tool.takes_output) {
        write_text("  -i FILE...    convert each FILE in place\n");
    } else {
        write_text("  FILE FILE...  one line for each FILE, then their total\n");
        write_text("  -t, --table   that table for one FILE too\n");
    }
    // Each help_line is written as it stands, so it must carry its own indent and line feed to
    // line up with the fixed lines around it.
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
    // The version is joined to its neighbours at compile time, so PRGTOOLS_VERSION must be a
    // string literal.
    write_text(" (prgtools) " PRGTOOLS_VERSION "\n");
    write_text("Copyright (C) 2026 The prgtools authors\n");
    write_text("License MIT: <https://opensource.org/licenses/MIT>.\n");
    write_text("This is free software: you are free to change and redistribute it.\n");
    write_text("There is NO WARRANTY, to the extent permitted by law.\n");
}

// Goes through console_text like the usage screen and shows printed_name, where write_version
// shows command_name. No blank line follows the last one.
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
