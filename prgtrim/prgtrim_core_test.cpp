/*
 * Runs strip_comments_and_indent on a fake host and compares the bytes that come out. Fixed cases
 * go through stripped(), which takes care of the files itself, while mixed texts are held against
 * a model at several block sizes. The last two tests open their streams by hand, since they need
 * the console or an output with little space. They share the fake host's state, so each resets it
 * before putting its input there.
 */
#include "core_runs.h"
#include "host_fake.h"
#include "models.h"
#include "prgtrim_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string stripped(const std::string& input, std::size_t block = fake_host::DEFAULT_BLOCK) {
    return copied(strip_comments_and_indent, input, block);
}

// A NUL inside a literal would end the std::string built from it, so the byte is added as a
// counted string of one.
std::string nul_line(const std::string& before, const std::string& after) {
    return before + std::string(1, '\0') + after;
}

struct Case {
    const char* name;
    std::string input;
    std::string output;
};

TEST(StripCommentsAndIndent, LineTable) {
    const std::string line254(254, 'x');
    const std::string line255(255, 'y');
    // CR is no blank here: in "   \r\n" the three spaces go, the CR starts a code line, and "\r\n"
    // is written.
    const Case cases[] = {
        {"empty input", "", ""},
        {"indented code, CR LF", "   \tSTORE 1 TO x\r\n", "STORE 1 TO x\r\n"},
        {"indented code, bare LF", "\t\tRETURN\n", "RETURN\n"},
        {"comment lines vanish whole", "a\r\n  * note\r\nb\r\n", "a\r\nb\r\n"},
        {"comment after blanks and TABs", " \t \t*x\n*\n**\nc\n", "c\n"},
        {"a star later in a code line", "  x = a * b\r\n", "x = a * b\r\n"},
        {"inner and trailing blanks stay", "  a  b \t \r\n", "a  b \t \r\n"},
        {"blank and empty lines keep their ends", "   \r\n\r\n\t\n\n", "\r\n\r\n\n\n"},
        {"form feed, CR and 0x1A start code lines", " \x0c*a\n \r*b\n \x1a*c\n", "\x0c*a\n\r*b\n\x1a*c\n"},
        {"bytes from 0x80 pass", "  \xe9t\xe9\xff\n", "\xe9t\xe9\xff\n"},
        {"last line without LF, code", "a\n  tail", "a\ntail"},
        {"last line without LF, blanks only", "a\n \t ", "a\n"},
        {"last line without LF, comment", "a\n  * end", "a\n"},
        {"0x1A alone on the last line", "a\r\n\x1a", "a\r\n\x1a"},
        {"input ends right after a LF", "a\n", "a\n"},
        {"only comment lines", "* one\r\n  * two\r\n*", ""},
        {"a NUL ends what is written of its line", nul_line("PQ", "RS\r\nTU\r\n"), "PQTU\r\n"},
        {"a NUL as first non-blank byte", nul_line("  ", "x\nnext\n"), "next\n"},
        {"a NUL in the last line without LF", nul_line("ab", "cd"), "ab"},
        {"254 bytes and LF fit the old buffer", "  " + line254 + "\n", line254 + "\n"},
        {"255 bytes without LF", "\t" + line255, line255},
    };
    for (const Case& c : cases) EXPECT_EQ(stripped(c.input), c.output) << c.name;
}

TEST(StripCommentsAndIndent, LinesOfAnyLength) {
    const std::string code(40000, 'c');
    // More blanks than a block of 128 holds, so the state "still among leading blanks" has to
    // outlast a refill before the '*' or the code decides the line.
    const std::string blanks(300, ' ');
    EXPECT_EQ(stripped("    " + code + "\r\nnext\n"), code + "\r\nnext\n");
    EXPECT_EQ(stripped("a\n  *" + code + "\r\nb\n"), "a\nb\n");
    EXPECT_EQ(stripped(blanks + "*comment\nb\n"), "b\n");
    EXPECT_EQ(stripped(blanks + "code\n"), "code\n");
    EXPECT_EQ(stripped(blanks + blanks), "");
    EXPECT_EQ(stripped(code), code);
    // A NUL far into a long line still ends what is written of it.
    EXPECT_EQ(stripped(code + std::string(1, '\0') + code + "\nz\n"), code + "z\n");
}

TEST(StripCommentsAndIndent, AgreesWithTheRuleAcrossBlockEdgesOfEverySize) {
    // Blanks, stars, NULs and line ends in every arrangement and at every
    // offset of the blocks, runs of blanks longer than a block of 128
    // included; written into a fresh output and into one whose room starts
    // part-way through its block.
    const char alphabet[] = {' ', '\t', '*', '\n', 'x', '\r', '\0'};
    for (std::size_t block : fake_host::BLOCK_SIZES) {
        // A fixed start for each block size, so a failing round comes back the same.
        unsigned seed = 77;
        for (int round = 0; round < 300; ++round) {
            // Lengths run 0, 13, 26 up to 897 and then go on from 10. Every fourth round draws on
            // the first four characters alone, which makes it dense in blanks, comment lines and
            // line ends; their order in alphabet therefore matters.
            const std::string input =
                mixed_text(seed, round * 13 % 900, alphabet, round % 4 == 0 ? 4 : sizeof alphabet, round % 5 == 0);
            ASSERT_TRUE(agrees_with_model(strip_comments_and_indent, model::trimmed, input, block,
                                          std::string(static_cast<size_t>(round % 128), 'p'), false,
                                          "block " + std::to_string(block) + " round " + std::to_string(round)));
        }
    }
}

TEST(StripCommentsAndIndent, ConsoleOutputGetsCrLfLineEnds) {
    fake_host::reset();
    fake_host::put_file("in", "  a\n* b\n\tc\n");
    const ByteStream in = open_for_reading("in");
    // The stripper passes the bare LF of the input on; the CR before it comes from the console
    // stream.
    strip_comments_and_indent(in, CONSOLE_OUTPUT);
    EXPECT_EQ(close_stream(in), 0);
    EXPECT_EQ(close_stream(CONSOLE_OUTPUT), 0);
    EXPECT_EQ(fake_host::console_output(), "a\r\nc\r\n");
}

TEST(StripCommentsAndIndent, StopsWhenTheOutputRefusesBytes) {
    fake_host::reset();
    std::string input;
    for (int line = 0; line < 100; ++line) input += "  code line\n";
    fake_host::put_file("in", input);
    // The 100 lines come to 1000 bytes once trimmed. The first block of 128 fits in 200, the
    // second would end at 256 and is refused, and no third write may follow.
    fake_host::faults().space = 200;
    const ByteStream in = open_for_reading("in");
    const ByteStream out = create_for_writing("out");
    strip_comments_and_indent(in, out);
    EXPECT_EQ(fake_host::writes("out"), (std::vector<int>{128, 128}));
    EXPECT_EQ(close_stream(in), 0);
    // The stripper returns nothing, so the failed write shows when the output is closed.
    EXPECT_EQ(close_stream(out), -1);
}

} // namespace
