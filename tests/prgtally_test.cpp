// prgtally end to end: the report on real files, its division error, and
// the frame as a tool without output shows it.
#include "fixtures.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string USAGE = usage_screen("prgtally");
const std::string BANNER = banner("prgtally");
const std::string DIVIDE_BY_ZERO = "errno=32  *Divide by Zero*\r\n";

class PrgTallyTest : public ProgramTest {
protected:
    PrgTallyTest() : ProgramTest(PRGTALLY_PROGRAM) {}
};

TEST_F(PrgTallyTest, ReportsTheWorkedCases) {
    struct Case {
        int lines;
        int comments;
        std::string console;
    };
    // The last column is comment lines divided by program lines, to three places: 3 / 7 gives
    // 0.429 and 1 / 16 = 0.0625 gives 0.063. The 2002 and 2001 line cases sit on either side of
    // the rounding edge: 1 / 2001 is just under 0.0005 and shows 0.000, while 1 / 2000 is exactly
    // 0.0005 and shows 0.001.
    const Case cases[] = {
        {10, 3, tally_report("     3", "     7", "    10", "0.429")},
        {17, 1, tally_report("     1", "    16", "    17", "0.063")},
        {3, 0, tally_report("     0", "     3", "     3", "0.000")},
        {2002, 1, tally_report("     1", "  2001", "  2002", "0.000")},
        {2001, 1, tally_report("     1", "  2000", "  2001", "0.001")},
        {1234567, 1000, tally_report("  1000", "1233567", "1234567", "0.001")},
    };
    for (const Case& c : cases) {
        write_file(scratch / "in.prg", program(c.lines, c.comments));
        const RunResult result = run({"in.prg"});
        EXPECT_EQ(result.out, c.console) << c.lines;
        EXPECT_EQ(result.status, 0) << c.lines;
    }
}

TEST_F(PrgTallyTest, NoProgramLinesIsADivisionError) {
    // Each input leaves the divisor at zero: nothing at all, a lone 0x1A without LF, comments
    // alone, and a '*' that no LF ends.
    for (const std::string& input : {std::string(), std::string("\x1a"), std::string("*\n  *\n\t*\n"), std::string("*")}) {
        write_file(scratch / "in.prg", input);
        const RunResult result = run({"in.prg"});
        EXPECT_EQ(result.out, DIVIDE_BY_ZERO) << hex(input);
        EXPECT_EQ(result.status, 2) << hex(input);
    }
}

TEST_F(PrgTallyTest, OnlyLinesWhoseFirstNonBlankIsAStarAreComments) {
    // Eight LFs make eight lines, and the final '*' has none. Only the first line is a comment,
    // since form feed, CR, 0x1A, NUL and 0x80 are not blanks, so the ratio is 1 / 7 = 0.143.
    write_file(scratch / "in.prg", bytes_of(" \t*a\r\nx*y\r\n\x0c*\r\n\r*\n\x1a*\n\0*\n\x80*\n  \n*"));
    EXPECT_EQ(run({"in.prg"}).out, tally_report("     1", "     7", "     8", "0.143"));
}

TEST_F(PrgTallyTest, ReadsTheConsoleAndThePrinter) {
    // From the console 0x1A ends the input, so the third line is not counted. The literal is split
    // because "\x1ac" would read the c as a hex digit.
    write_file(scratch / "stdin", "* a\r\nb\r\n\x1a" "c\r\n");
    EXPECT_EQ(run({"CON:"}, stdin_from(scratch / "stdin")).out, tally_report("     1", "     1", "     2", "1.000"));
    EXPECT_EQ(run({"prn:"}).out, DIVIDE_BY_ZERO);
}

TEST_F(PrgTallyTest, FrameCases) {
    struct Case {
        std::vector<std::string> arguments;
        std::string console;
        int status;
    };
    // A directory is reported as an open failure, while /proc/self/mem opens and fails at its
    // first read, which reaches the other message.
    const Case cases[] = {
        {{}, USAGE, 0},
        {{"?", "x"}, USAGE, 0},
        {{"#"}, BANNER, 0},
        {{"missing.prg"}, "\r\nCannot open input file missing.prg\r\n", 1},
        {{"."}, "\r\nCannot open input file .\r\n", 1},
        {{"/proc/self/mem"}, "\r\nCannot read input file /proc/self/mem\r\n", 1},
    };
    for (const Case& c : cases) {
        const RunResult result = run(c.arguments);
        EXPECT_EQ(result.out, c.console);
        EXPECT_EQ(result.status, c.status);
    }
}

TEST_F(PrgTallyTest, AReportThatCannotBeDeliveredFails) {
    write_file(scratch / "in.prg", program(4, 1));
    // Linux opens /dev/full normally but fails writes to it with ENOSPC, so the error can only be
    // seen on standard error.
    const RunResult result = run({"in.prg"}, stdout_to("/dev/full"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "prgtally: cannot write standard output: No space left on device\n");
}

} // namespace
