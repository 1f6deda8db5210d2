// The -x engine against the plain model of its rules: byte for byte for
// prgtrim -x, count for count for prgtally -x, on texts made of the pieces
// the rules turn on, at every offset of the stream layer's buffers.
#include "core_runs.h"
#include "hex.h"
#include "host_fake.h"
#include "prgtally_core.h"
#include "prgtrim_core.h"
#include "xbase_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string trimmed(const std::string& input) {
    return copied_over(strip_xbase, input, fake_host::DEFAULT_BLOCK, "", "");
}

LineTally tallied(const std::string& input) { return counted(tally_xbase_lines, input); }

// Compares both tools with the model on input shifted by every count of
// blank lines before it up to a buffer and more, so that each of its bytes
// meets each place in a buffer.
void expect_model_everywhere(const std::string& input, const std::string& name) {
    for (std::size_t shift = 0; shift <= 130; shift += (input.size() > 3000 ? 13 : 1)) {
        const std::string shifted = std::string(shift, '\n') + input;
        ASSERT_EQ(hex(trimmed(shifted)), hex(model::xbase_trimmed(shifted))) << name << " shifted by " << shift;
        const LineTally tally = tallied(shifted);
        const model::XbaseTally expected = model::xbase_tally(shifted);
        ASSERT_EQ(tally.total_lines, expected.total_lines) << name << " shifted by " << shift;
        ASSERT_EQ(tally.comment_lines, expected.comment_lines) << name << " shifted by " << shift;
        ASSERT_EQ(tally.blank_lines, expected.blank_lines) << name << " shifted by " << shift;
    }
}

// The pieces of xBase text that the rules turn on.
const char* const PIECES[] = {
    " ", "\t", "\r", "\n", "\r\n", ";", "*", "/", "&", "&&", "//", "/*", "*/", "\"", "'", "[", "]", "{", "}", "\\",
    "x", "1", "(", ")", ",", "TEXT", "text ", "ENDTEXT", "NOTE ", "HB_INLINE", "hb_inline(", "#pragma ",
    "BEGINDUMP", "begi", "ENDDUMP", "__text", "__te", "__endtext", "__stream", "TO ", "INTO", ":=", "" /* a NUL */,
    "\x1a", "H", "_",
    // Whole lines and line starts, so that the rules meet each other often.
    " ;\n", "\n  * ", "\n* ", "\nTEXT\n", "\nENDTEXT\n", "\n#pragma BEGINDUMP\n", "\n#pragma ENDDUMP\n",
    "x := HB_INLINE() {", "\n/*\n", "\n */\n", "\nNOTE ", "\n// ", "\n\t&& ", "\n  \n", "\r\n", "} ;\n",
};

std::string generated(unsigned& seed, int pieces, bool long_runs) {
    std::string text;
    for (int n = 0; n < pieces; ++n) {
        seed = seed * 1103515245u + 12345u;
        const unsigned pick = (seed >> 16) % (sizeof PIECES / sizeof PIECES[0]);
        if (long_runs && (seed >> 8) % 61 == 0) {
            // Runs longer than a line is held, of blanks or of code.
            text += std::string(2040 + (seed >> 4) % 20, (seed >> 12) % 2 == 0 ? ' ' : 'y');
        }
        text += pick == 42 ? std::string(1, '\0') : std::string(PIECES[pick]);
    }
    return text;
}

TEST(XbaseEngine, AgreesWithTheModelOnEveryRuleAtEveryBufferOffset) {
    const char* const fixtures[] = {
        "x := 1 + ;\n\t  2\n",
        "#pragma BEGINDUMP\n/* the C ends at\n#pragma ENDDUMP below */\nvoid z( int *p ) {\n   *p = 0; }\n#pragma ENDDUMP\n",
        "TEXT\nENDTEXT ; ? 1\n#pragma BEGINDUMP\nENDTEXT\n*p = 0; }\n#pragma ENDDUMP\n",
        "TEXT\nhi\n  #pragma __endtext ;\n   * 2\n",
        "x := HB_INLINE() ;\n{\n   return 1;\n}\n* comment\n? 1\n",
        "* old ;\n* more\n? 1\n",
        "/*\nTEXT\n*/\n* c\n? 1\n",
        "NOTE see /* here\n? 1\n? 2\n",
        "// HB_INLINE {\n? 1\n* c\n? \"hb_inline() {\"\n* comment\n  y := 2\n",
        "x := HB_INLINE() {\n  return 1; } + HB_INLINE() {\n   *p = 0; return 2; }\n",
        "x := 2 ;\r\r\n   * 3\r\r\n* note\x1a? 1\n",
        "x := 1 ; TEXT\n* b\nENDTEXT\n? 1 // say ;\nTEXT\n* b\nENDTEXT\n#pragma __te\n* b\n#pragma __endtext\n",
        "x := HB_INLINE( a, ;\n   b ) {\n   *p = 0; }\n",
        "TEXT TO FILE x ;\n   * a\n* body\nENDTEXT\n",
        // A '[' after a name, ')' or ']' indexes, so a ']' in the string after it closes nothing.
        "x := f()[\"a]b\"] + ;\n   * 2\nx := a[1][\"a]b\"] + ;\n  * 3\nx := a[\"a]b\"] + ;\n  * 4\n",
        // Continuation lines led by CRs and blanks in every order; a ';' that
        // separates statements, and a blank line, continue nothing.
        "x := 1 + ;\n \r2 + ;\n\r \t3 + ;\n\r4\nx := 1 ; y\n* gone\nx := 2 ;\n\n* gone\n",
    };
    for (const char* fixture : fixtures) expect_model_everywhere(fixture, fixture);
}

std::uint64_t program_lines(const LineTally& tally) { return tally.total_lines - tally.comment_lines - tally.blank_lines; }

TEST(XbaseEngine, AgreesWithTheModelOnGeneratedText) {
    unsigned seed = 2026;
    for (int round = 0; round < 400; ++round) {
        const std::string input = generated(seed, 10 + round % 90, round % 8 == 7);
        for (std::size_t shift : {std::size_t{0}, static_cast<std::size_t>(round % 128 + 1)}) {
            const std::string shifted = std::string(shift, '\n') + input;
            const std::string out = trimmed(shifted);
            const LineTally tally = tallied(shifted);
            // Trimming again changes nothing, and the tally of the output
            // keeps the program lines and the comment and blank lines together.
            ASSERT_EQ(hex(trimmed(out)), hex(out)) << "round " << round;
            const LineTally after = tallied(out);
            ASSERT_EQ(program_lines(after), program_lines(tally)) << "round " << round << " " << hex(shifted);
            ASSERT_EQ(after.comment_lines + after.blank_lines, tally.comment_lines + tally.blank_lines) << "round " << round;
            ASSERT_EQ(hex(out), hex(model::xbase_trimmed(shifted))) << "round " << round;
            const model::XbaseTally expected = model::xbase_tally(shifted);
            ASSERT_EQ(tally.comment_lines, expected.comment_lines) << "round " << round << " " << hex(shifted);
            ASSERT_EQ(tally.blank_lines, expected.blank_lines) << "round " << round << " " << hex(shifted);
            ASSERT_EQ(tally.total_lines, expected.total_lines) << "round " << round;
        }
    }
}

TEST(XbaseEngine, LinesLongerThanAreHeld) {
    const std::string code(3000, 'c');
    const std::string blanks(3000, ' ');
    const std::string cases[] = {
        "* " + code + "\n* short\n",             // a long '*' line is kept
        blanks + "* short\n",                    // its blanks do not count
        "TEXT\n" + blanks + "ENDTEXT\n* body\nENDTEXT ; " + code + "\n* body\nENDTEXT\n", // a long end candidate is no end
        "TEXT\n" + blanks + "\n\t\nENDTEXT\n", // blank lines of a body are blank, long or short
        "TEXT " + std::string(2100, ' ') + "x, y\n* body\nENDTEXT\n", // a long start candidate is a start
        "#pragma BEGINDUMP\n" + blanks + "\n#pragma ENDDUMP\n",
        "x := HB_INLINE() {\n" + code + " }\n* gone\n",
        "x := 1 " + code + " ;\n  * 2\n",
        blanks + "\r\n" + blanks + "\r" + blanks + "\n",
        // A CR that ends a block of the rest of a long line, then no LF.
        std::string(3071, 'c') + "\r" + code + "\n",
        std::string(3071, 'c') + "\r",
        // The same CR, with the LF that makes them the line end in the next block.
        std::string(3071, 'c') + "\r\n* gone\n",
    };
    for (const std::string& input : cases) expect_model_everywhere(input, input.substr(0, 40));
}

} // namespace
