/*
 * Checks the line counter and the report and name writers against worked values, with a fake host
 * standing in for files and the console. Counting is tested twice over: by a table of small inputs
 * with known counts, and by generated text compared with a separate model of the rule at several
 * block sizes. The writers are judged by the exact text they leave in the fake console. That
 * console is shared state, so a test that reads it resets it first.
 */
#include "core_runs.h"
#include "fixtures.h"
#include "host_fake.h"
#include "models.h"
#include "prgtally_core.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tests that care where a block ends pass their own size; the others take the fake host's default.
LineTally tallied(const std::string& input, std::size_t block = fake_host::DEFAULT_BLOCK) {
    return counted(tally_lines, input, block);
}

struct Case {
    const char* name;
    std::string input;
    std::uint64_t total;
    std::uint64_t comments;
};

TEST(TallyLines, LineTable) {
    // The unended "a\n* tail" shows the counter's last correction: the star adds one comment
    // start, no LF follows, and the open line is taken off again, leaving 1 and 0. The case
    // holding a NUL gives its length, 12, since the literal would otherwise stop at the NUL.
    const Case cases[] = {
        {"empty input", "", 0, 0},
        {"0x1A alone", "\x1a", 0, 0},
        {"three LFs", "\n\n\n", 3, 0},
        {"blanks and TABs before a star", "  \t*text\r\n", 1, 1},
        {"two stars", "**\n", 1, 1},
        {"a star later in a line", "x = a * b\n", 1, 0},
        {"empty and blank lines are program lines", "\r\n\n \t \n", 3, 0},
        {"CR before a star", "\r*\n", 1, 0},
        {"form feed before a star", "\x0c*\r\n", 1, 0},
        {"0x1A, NUL and high bytes before a star", std::string("\x1a*\n\0*\n\x80*\n\xff*\n", 12) /* four lines of three bytes */, 4, 0},
        {"a lone CR ends no line", "a\rb\r*\n", 1, 0},
        {"a final 0x1A after CR LF adds nothing", "* c\r\nx\r\n\x1a", 2, 1},
        {"a last line without LF counts in neither", "a\n* tail", 1, 0},
        {"one star without LF", "*", 0, 0},
        {"a long line is a line", std::string(40000, 'a') + "\n" + std::string(300, ' ') + "*\n", 2, 1},
    };
    for (const Case& c : cases) {
        const LineTally tally = tallied(c.input);
        EXPECT_EQ(tally.total_lines, c.total) << c.name;
        EXPECT_EQ(tally.comment_lines, c.comments) << c.name;
    }
}

TEST(TallyLines, AgreesWithTheRuleAcrossBlockEdgesOfEverySize) {
    // Blanks, stars and line ends in every arrangement and at every offset
    // of the blocks, runs of blanks longer than a block of 128 included;
    // from a file and from standard input taken raw.
    const char alphabet[] = {' ', '\t', '*', '\n', 'x', '\r'};
    for (std::size_t block : fake_host::BLOCK_SIZES) {
        // Set back for each block size, so that the sizes are tried on the same texts and a
        // failure at one of them points to its block edges.
        unsigned seed = 2024;
        for (int round = 0; round < 300; ++round) {
            const std::string input =
                mixed_text(seed, round * 11 % 900, alphabet, round % 4 == 0 ? 2 : sizeof alphabet, round % 5 == 0);
            const model::Tally expected = model::tally(input);
            for (const LineTally& tally : {tallied(input, block), counted_raw(tally_lines, input, block)}) {
                ASSERT_EQ(tally.total_lines, expected.total_lines) << "block " << block << " round " << round;
                ASSERT_EQ(tally.comment_lines, expected.comment_lines) << "block " << block << " round " << round;
            }
        }
    }
}

TEST(TallyLines, CountsStayExactBeyondSinglePrecision) {
    // 2^24 + 3 lines, every other one a comment: single-precision counts
    // would have stopped being exact.
    const std::uint64_t lines = (std::uint64_t{1} << 24) + 3;
    std::string input;
    input.reserve(lines * 2);
    for (std::uint64_t line = 0; line < lines; ++line) input += line % 2 == 0 ? "*\n" : "x\n";
    const LineTally tally = tallied(input);
    EXPECT_EQ(tally.total_lines, lines);
    EXPECT_EQ(tally.comment_lines, lines / 2 + 1);
}

TEST(TallyLines, ConsoleInputEndsAtCtrlZ) {
    fake_host::reset();
    // The literal is split because \x1a would take the c as a further hex digit. The line after
    // Ctrl-Z must stay uncounted, although in a file 0x1A is a byte like others.
    fake_host::set_console_input("* a\nb\n\x1a" "c\n");
    const LineTally tally = tally_lines(CONSOLE_INPUT);
    EXPECT_EQ(tally.total_lines, 2u);
    EXPECT_EQ(tally.comment_lines, 1u);
    EXPECT_EQ(tally_lines(PRINTER).total_lines, 0u);
}

// Program lines are not passed but follow from the two counts: report(10, 3) shows 7.
std::string report(std::uint64_t total, std::uint64_t comments) {
    fake_host::reset();
    write_tally_report(LineTally{total, comments});
    return fake_host::console_output();
}

TEST(WriteTallyReport, WorkedCases) {
    // The ratio divides by program lines, not by the total: 3 / 7 = 0.429. Next, 1 / 16 = 0.0625
    // is an exact half in the third decimal and must go up to 0.063, where rounding to even would
    // give 0.062.
    EXPECT_EQ(report(10, 3), tally_report("     3", "     7", "    10", "0.429"));
    EXPECT_EQ(report(17, 1), tally_report("     1", "    16", "    17", "0.063"));
    EXPECT_EQ(report(3, 0), tally_report("     0", "     3", "     3", "0.000"));
    EXPECT_EQ(report(2002, 1), tally_report("     1", "  2001", "  2002", "0.000"));
    EXPECT_EQ(report(2001, 1), tally_report("     1", "  2000", "  2001", "0.001"));
    EXPECT_EQ(report(1234567, 1000), tally_report("  1000", "1233567", "1234567", "0.001"));
    // Single precision: 128.49349975... where a double quotient gives 128.494.
    EXPECT_EQ(report(9894 + 77, 9894), tally_report("  9894", "    77", "  9971", "128.493"));
    // Beyond 2^24 the quotient of the exact counts is rounded once:
    // 16,777,217 / 5 = 3,355,443.4, whose nearest single is 3,355,443.5.
    EXPECT_EQ(report(16777217 + 5, 16777217), tally_report("16777217", "     5", "16777222", "3355443.500"));
    // Exact halves round up above 10 too.
    EXPECT_EQ(report(161 + 16, 161), tally_report("   161", "    16", "   177", "10.063"));
    EXPECT_EQ(report(165 + 16, 165), tally_report("   165", "    16", "   181", "10.313"));
}

TEST(WriteTallyReport, CountsBeyondThirtyTwoBitsPrintExactly) {
    const std::uint64_t total = (std::uint64_t{1} << 40) + 7;
    const std::uint64_t comments = (std::uint64_t{1} << 33) + 1;
    // The ratio is close to 1 / 127, or 0.00787. Counts wider than the six places of the format
    // widen their field and lose no digit.
    EXPECT_EQ(report(total, comments), tally_report("8589934593", "1090921693190", "1099511627783", "0.008"));
}

// A name with a control byte cannot split or forge a row: it is quoted as
// a shell reads it back. Every other name is written as it is.
TEST(WriteTableName, ControlBytesAreQuotedForTheShell) {
    // Spaces, quotes, backslashes and high bytes alone do not cause quoting. Once a control byte
    // does, a name that begins with one opens with an empty '' piece, and a single quote inside a
    // plain piece becomes '\''.
    const std::pair<std::string, std::string> cases[] = {
        {"a b'c\\\"$.prg", "a b'c\\\"$.prg"},
        {"\xc3\xa9t\xe9.prg", "\xc3\xa9t\xe9.prg"},
        {"new\nline.prg", "'new'$'\\n''line.prg'"},
        {"\ta", "''$'\\t''a'"},
        {"a\r\n", "'a'$'\\r\\n'"},
        {"it's\x01\x1b\x7f\x07\x08\x0b\x0c\x1f", "'it'\\''s'$'\\001\\033\\177\\a\\b\\v\\f\\037'"},
        {"1\t2\t3\t0.500\tx.prg\n4", "'1'$'\\t''2'$'\\t''3'$'\\t''0.500'$'\\t''x.prg'$'\\n''4'"},
    };
    for (const auto& [name, shown] : cases) {
        fake_host::reset();
        write_table_name(name.c_str());
        EXPECT_EQ(close_stream(RAW_OUTPUT), 0);
        EXPECT_EQ(fake_host::console_output(), shown) << name;
    }
}

TEST(WriteTallyReport, NoProgramLinesIsADivisionError) {
    // No lines at all and nothing but comments both leave zero program lines. The call ends the
    // process, so it runs in a death test's child; the anchored pattern also proves that no part
    // of the report comes before the error line.
    for (const LineTally tally : {LineTally{0, 0}, LineTally{3, 3}}) {
        fake_host::reset();
        EXPECT_EXIT(write_tally_report(tally), ::testing::ExitedWithCode(2), "^errno=32  \\*Divide by Zero\\*\r\n$");
    }
}

} // namespace
