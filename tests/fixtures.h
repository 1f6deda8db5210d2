// Test fixtures shared by the end-to-end tests and the host case table: the
// tally's one-file report, generated program sources, and a sample source
// with what prgtrim makes of it.
#pragma once

#include <string>

// prgtally's report of one file as the first design writes it, the counts
// and the ratio given as they are printed (right-aligned in six columns).
inline std::string tally_report(const char* comments, const char* programs, const char* totals, const char* ratio) {
    return std::string("\r\nThere were  : ") + comments + " comment lines\r\n            : " + programs +
           " program lines\r\n            : " + totals + " total   lines\r\n\r\nThe ratio of comment to code lines is " +
           ratio + " : 1\r\n";
}

// count lines, of which the first comments are comment lines, each ended by CR LF.
inline std::string program(int count, int comments) {
    std::string text;
    for (int line = 0; line < count; ++line) text += line < comments ? "  * note\r\n" : "\tSTORE 1 TO x\r\n";
    return text;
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
