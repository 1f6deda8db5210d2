#include "copy_tools.h"

const std::vector<CopyTool>& copy_tools() {
    static const std::vector<CopyTool> tools = {
        {"sevenbit", SEVENBIT_PROGRAM,
         console_lines({"", "Syntax: SEVENBIT <infile> <outfile>",
                        "where   infile  is the filespec for the input data",
                        "        outfile is the filespec for the output data", "",
                        "The input file's characters have the high bit of the ASCII",
                        "character turned off. The resulting character is then checked",
                        "to see if it is a printable character. If it is not, it is",
                        "replaced with a period (.). The only exceptions to this are",
                        "the 3 characters TAB (hex 09) LF (hex 0a) and CR (hex 0d).", "",
                        "When a CR is followed by a LF, they are both written to the",
                        "output file; if a CR is not followed by a LF, then the CR", "becomes a period.", ""}),
         console_lines({"", "PROGRAM: SEVENBIT", "Author : Vellowick", "Date   : 08Oct85", "Version: 1.1"}),
         "* Caf\xe9\r\n  x = 1\r\n", "* Cafi\r\n  x = 1\r\n"},
        {"prgtrim", PRGTRIM_PROGRAM,
         console_lines({"", "Syntax: PRGTRIM <infile> <outfile>", "where   infile  is the filespec for the input data",
                        "        outfile is the filespec for the output data", "",
                        "The input file is assumed to be a dBASE .PRG file.", "",
                        "The output file is merely a copy of the input file with the",
                        "comment lines and leading spaces before code lines stripped", "from it .", ""}),
         console_lines({"", "PROGRAM: PRGTRIM", "Author : Vellowick", "Date   : 25Oct85", "Version: 1.0"}),
         "* Caf\xe9\r\n  x = 1\r\n", "x = 1\r\n"},
    };
    return tools;
}
