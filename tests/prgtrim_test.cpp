// prgtrim end to end: the stripper on real files and the reserved names.
#include "fixtures.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PrgTrimTest : public ProgramTest {
protected:
    PrgTrimTest() : ProgramTest(PRGTRIM_PROGRAM) {}
};

TEST_F(PrgTrimTest, StripsARealProgram) {
    write_file(scratch / "main.prg", TRIM_SOURCE);
    const RunResult result = run({"main.prg", "small.prg"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(scratch / "small.prg"), TRIM_RESULT);
}

TEST_F(PrgTrimTest, KeepsLongLinesWholeAndDropsLongComments) {
    const std::string code(40000, 'x');
    // The second line is a comment longer than the code line, and the third puts 300 blanks before
    // its '*', so neither length may hide the star.
    write_file(scratch / "long.prg", "\t" + code + "\n  *" + code + "\n" + std::string(300, ' ') + "*x\nend\n");
    ASSERT_EQ(run({"long.prg", "out.prg"}).status, 0);
    EXPECT_EQ(read_file(scratch / "out.prg"), code + "\nend\n");
}

TEST_F(PrgTrimTest, NulBytesEndWhatIsWrittenOfTheirLine) {
    // The NUL drops the rest of its line, CR LF included, so "PQ" joins "TU"; the third line has
    // only blanks before its NUL and writes nothing.
    write_file(scratch / "nul.prg", bytes_of("PQ\0RS\r\nTU\r\n  \0x\n"));
    ASSERT_EQ(run({"nul.prg", "out.prg"}).status, 0);
    EXPECT_EQ(read_file(scratch / "out.prg"), "PQTU\r\n");
}

TEST_F(PrgTrimTest, ConsoleInAndOut) {
    write_file(scratch / "stdin", "  a\r\n* b\r\n\tc\n\x1a  d\n");
    RunOptions options = stdin_from(scratch / "stdin");
    const RunResult result = run({"con:", "CON:"}, options);
    EXPECT_EQ(result.status, 0);
    // Console output turns LF into CR LF, so the CR already in "a\r\n" comes out doubled, while
    // "c\n" gains one. The 0x1A ends the input before "d".
    EXPECT_EQ(result.out, "a\r\r\nc\r\n");
}

TEST_F(PrgTrimTest, OnlyCommentsGiveAnEmptyOutput) {
    write_file(scratch / "notes.prg", "* one\r\n  * two\r\n");
    // The old bytes show that the output file is emptied even when no line is written.
    write_file(scratch / "out.prg", "old content");
    ASSERT_EQ(run({"notes.prg", "out.prg"}).status, 0);
    EXPECT_EQ(read_file(scratch / "out.prg"), "");
}

} // namespace
