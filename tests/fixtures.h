// Test fixtures shared by the end-to-end tests, the host case table and its
// DOS and Windows runners: what each tool's description says and the
// screens built from it, the tally's one-file report, generated program
// sources, and sample sources with what the tools make of them.
#pragma once

#include <string>
#include <vector>

// Each text followed by line_end.
inline std::string console_lines(const std::vector<std::string>& texts, const std::string& line_end = "\r\n") {
    std::string text;
    for (const std::string& line : texts) text += line + line_end;
    return text;
}

// What a tool's description gives its screens: its name as they print it,
// whether it takes an output name, its usage paragraphs, and its banner's
// date and version.
struct ToolText {
    std::string tool;
    std::string printed;
    bool takes_output;
    std::vector<std::vector<std::string>> paragraphs;
    std::string date;
    std::string version;
};

inline const ToolText& tool_text(const std::string& tool) {
    static const ToolText texts[] = {
        {"sevenbit",
         "SEVENBIT",
         true,
         {{"The input file's characters have the high bit of the ASCII",
           "character turned off. The resulting character is then checked",
           "to see if it is a printable character. If it is not, it is",
           "replaced with a period (.). The only exceptions to this are",
           "the 3 characters TAB (hex 09) LF (hex 0a) and CR (hex 0d)."},
          {"When a CR is followed by a LF, they are both written to the",
           "output file; if a CR is not followed by a LF, then the CR", "becomes a period."}},
         "08Oct85",
         "1.1"},
        {"prgtrim",
         "PRGTRIM",
         true,
         {{"The input file is assumed to be a dBASE .PRG file."},
          {"The output file is merely a copy of the input file with the",
           "comment lines and leading spaces before code lines stripped", "from it ."}},
         "25Oct85",
         "1.0"},
        {"prgtally",
         "PRGTALLY",
         false,
         {{"The input file should be a dBASE .PRG file. This file is",
           "examined for the number of comment lines within it. The ratio",
           "of comment lines to program lines is output at program end."}},
         "25Oct85",
         "1.1"},
    };
    // A name no tool has gives screens that no tool writes.
    static const ToolText unknown{"", "NO SUCH TOOL", false, {}, "", ""};
    for (const ToolText& text : texts) {
        if (text.tool == tool) return text;
    }
    return unknown;
}

// The lines of the tool's usage screen: a blank line, the syntax and what
// each name is, each paragraph after a blank line, and a blank line.
inline std::vector<std::string> usage_lines(const std::string& tool) {
    const ToolText& text = tool_text(tool);
    std::vector<std::string> lines = {"", "Syntax: " + text.printed + " <infile>" + (text.takes_output ? " <outfile>" : ""),
                                      "where   infile  is the filespec for the input data"};
    if (text.takes_output) lines.push_back("        outfile is the filespec for the output data");
    for (const std::vector<std::string>& paragraph : text.paragraphs) {
        lines.push_back("");
        lines.insert(lines.end(), paragraph.begin(), paragraph.end());
    }
    lines.push_back("");
    return lines;
}

// The tool's usage screen as it reaches standard output.
inline std::string usage_screen(const std::string& tool) { return console_lines(usage_lines(tool)); }

// The usage screen as --help begins with it: without its first blank
// line, each line ended by line_end.
inline std::string help_usage(const std::string& tool, const std::string& line_end) {
    const std::vector<std::string> lines = usage_lines(tool);
    return console_lines({lines.begin() + 1, lines.end()}, line_end);
}

inline std::string banner(const std::string& tool) {
    const ToolText& text = tool_text(tool);
    return console_lines(
        {"", "PROGRAM: " + text.printed, "Author : Vellowick", "Date   : " + text.date, "Version: " + text.version});
}

// prgtally's report of one file, the counts and the ratio given as they
// are printed (right-aligned in six columns); the line of blank lines, which
// only -x counts apart, left out when blanks is nullptr.
inline std::string tally_report(const char* comments, const char* programs, const char* blanks, const char* totals,
                                const char* ratio) {
    std::string text = std::string("\r\nThere were  : ") + comments + " comment lines\r\n            : " + programs +
                       " program lines\r\n";
    if (blanks != nullptr) text += std::string("            : ") + blanks + " blank   lines\r\n";
    return text + "            : " + totals + " total   lines\r\n\r\nThe ratio of comment to code lines is " + ratio +
           " : 1\r\n";
}

// The report as the first design writes it.
inline std::string tally_report(const char* comments, const char* programs, const char* totals, const char* ratio) {
    return tally_report(comments, programs, nullptr, totals, ratio);
}

// count lines, of which the first comments are comment lines, each ended by CR LF.
inline std::string program(int count, int comments) {
    std::string text;
    for (int line = 0; line < count; ++line) text += line < comments ? "  * note\r\n" : "\tSTORE 1 TO x\r\n";
    return text;
}

// A comment line with a byte above 0x7F and an indented code line, and what
// the two copying tools make of it.
inline const std::string CAFE_SOURCE = "* Caf\xe9\r\n  x = 1\r\n";
inline std::string cafe_result(const std::string& tool) {
    return tool == "sevenbit" ? "* Cafi\r\n  x = 1\r\n" : "x = 1\r\n";
}

// A small program with comment lines, indented lines, blank lines, a form
// feed before a star and no line end at the end, and what prgtrim makes of it.
inline const std::string TRIM_SOURCE = "* MAIN.PRG\r\n"
                                       "   * set up\r\n"
                                       "SET TALK OFF\r\n"
                                       "\tDO WHILE .T.\r\n"
                                       "\t   STORE a * b TO c  && not a comment\r\n"
                                       "\r\n"
                                       "  \t\r\n"
                                       "\tENDDO\r\n"
                                       "\x0c* after a form feed\r\n"
                                       "  RETURN";
inline const std::string TRIM_RESULT = "SET TALK OFF\r\nDO WHILE .T.\r\nSTORE a * b TO c  && not a comment\r\n\r\n\r\n"
                                       "ENDDO\r\n\x0c* after a form feed\r\nRETURN";
