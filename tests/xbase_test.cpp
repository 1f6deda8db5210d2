// prgtrim -x and prgtally -x end to end on the constructs of xBase programs
// that the default rules misread: each fixture with the default result and
// the -x result.
#include "fixtures.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One program text with the exact bytes prgtrim must write for it in each mode. Both results are
// spelled out even where they agree, as for blank lines, so that a change in either mode shows.
struct TrimCase {
    const char* name;
    // Line ends are written out because they are part of what is tested: LF, CR LF, CR CR LF and a
    // last line with none all occur.
    std::string input;
    // Without the option, leading blanks go, and a line whose first other character is a star goes
    // together with its line end, whatever the line before it says. So "x := 2 ;", "   * 3", "? x"
    // loses its middle line, and with it the multiplication. The output also stops at the first
    // NUL, which is why that row expects just "PQ".
    std::string by_default;
    // With -x a star comment is emptied but its line end stays, so the lines after it keep their
    // numbers: "  * gone" and LF become a lone LF. A star comment that ends in a semicolon, or
    // that holds a NUL or 0x1A, is kept whole instead.
    std::string with_x;
};

// Puts a real NUL between the two parts. The char overload of + appends it, whereas a literal with
// an embedded NUL would be cut there when converted to std::string. The rows add their second NUL
// with std::string(1, '\0') for the same reason.
std::string nul_text(const char* before, const char* after) { return std::string(before) + '\0' + after; }

// Gives the tests a suite name and adds nothing to ScratchTest. GoogleTest builds a new fixture
// object for each TEST_F, but all rows inside one test share it, and so its folder.
class XbaseTest : public ScratchTest {};

TEST_F(XbaseTest, PrgtrimKeepsTheMeaning) {
    const TrimCase cases[] = {
        {"a licence in a block comment, closed on a line of its own",
         "/*\r\n * Licence\r\n */\r\n#include \"inkey.ch\"\r\n", "/*\r\n#include \"inkey.ch\"\r\n",
         "/*\r\n\r\n*/\r\n#include \"inkey.ch\"\r\n"},
        {"a continuation line that starts with a star", "x := 2 ;\n   * 3\n? x\n", "x := 2 ;\n? x\n",
         "x := 2 ;\n * 3\n? x\n"},
        {"a continuation after a comment that holds a semicolon", "x := 2 ; // a; b\n\t* 3\n", "x := 2 ; // a; b\n",
         "x := 2 ; // a; b\n\t* 3\n"},
        {"a star comment that ends in a semicolon continues", "* note ;\n  more note\nRETURN\n", "more note\nRETURN\n",
         "* note ;\n more note\nRETURN\n"},
        {"an indented TEXT block holding a star line", "  TEXT\n    * printed\n      as it stands\n  ENDTEXT ;\n  ? 1\n",
         "TEXT\nas it stands\nENDTEXT ;\n? 1\n", "TEXT\n    * printed\n      as it stands\nENDTEXT ;\n ? 1\n"},
        {"TEXT TO a name, and the pragma form", "text to cVar\n  * x\nendtext\n#pragma __cstream|x\n  y\n#pragma __endtext\n",
         "text to cVar\nendtext\n#pragma __cstream|x\ny\n#pragma __endtext\n",
         "text to cVar\n  * x\nendtext\n#pragma __cstream|x\n  y\n#pragma __endtext\n"},
        {"TEXT := x is an assignment", "TEXT := x\n  * gone\nTEXT(1)\n", "TEXT := x\nTEXT(1)\n", "TEXT := x\n\nTEXT(1)\n"},
        {"a dump of C", "#pragma BEGINDUMP\n  *p = 0;\n */\n#pragma ENDDUMP\n  * gone\n", "#pragma BEGINDUMP\n#pragma ENDDUMP\n",
         "#pragma BEGINDUMP\n  *p = 0;\n */\n#pragma ENDDUMP\n\n"},
        {"a dump opened with the shortest word", "#pragma begi\n\t*q;\n#pragma enddump\n", "#pragma begi\n#pragma enddump\n",
         "#pragma begi\n\t*q;\n#pragma enddump\n"},
        {"HB_INLINE with its braces on the line", "x := HB_INLINE( a ) {\n  *p = a; /* } */\n  return \"}\";\n}\n  * gone\n",
         "x := HB_INLINE( a ) {\nreturn \"}\";\n}\n", "x := HB_INLINE( a ) {\n  *p = a; /* } */\n  return \"}\";\n}\n\n"},
        {"HB_INLINE with its brace on the next line", "x := hb_inline( a ) ;\n   {\n   *p = a;\n   }\n",
         "x := hb_inline( a ) ;\n{\n}\n", "x := hb_inline( a ) ;\n {\n   *p = a;\n   }\n"},
        {"line comments and NOTE are code lines to both", "  // c\n  && d\n  NOTE e\n", "// c\n&& d\nNOTE e\n",
         "// c\n&& d\nNOTE e\n"},
        {"blank lines keep their line ends", "  \r\n\t\n\n", "\r\n\n\n", "\r\n\n\n"},
        {"a NUL is kept, and keeps its star line", nul_text("PQ", "RS\n*a") + std::string(1, '\0') + "b\n*c\n", "PQ",
         nul_text("PQ", "RS\n*a") + std::string(1, '\0') + "b\n\n"},
        {"a last line without line end", "a\n  * end", "a\n", "a\n"},
        {"F1 a continuation line keeps the last of its leading blanks",
         "x := 1 + ;\n\t  2\n",
         "x := 1 + ;\n2\n",
         "x := 1 + ;\n 2\n"},
        {"F2 an end inside a C comment of a dump is no end",
         "#pragma BEGINDUMP\n/* the C ends at\n#pragma ENDDUMP below */\nvoid z( int *p ) {\n   *p = 0; }\n#pragma ENDDUMP\n",
         "#pragma BEGINDUMP\n/* the C ends at\n#pragma ENDDUMP below */\nvoid z( int *p ) {\n#pragma ENDDUMP\n",
         "#pragma BEGINDUMP\n/* the C ends at\n#pragma ENDDUMP below */\nvoid z( int *p ) {\n   *p = 0; }\n#pragma ENDDUMP\n"},
        {"F3 ENDTEXT followed by a statement ends the body",
         "TEXT\nENDTEXT ; ? 1\n#pragma BEGINDUMP\nENDTEXT\n*p = 0; }\n#pragma ENDDUMP\n",
         "TEXT\nENDTEXT ; ? 1\n#pragma BEGINDUMP\nENDTEXT\n#pragma ENDDUMP\n",
         "TEXT\nENDTEXT ; ? 1\n#pragma BEGINDUMP\nENDTEXT\n*p = 0; }\n#pragma ENDDUMP\n"},
        {"F4 a pragma end line is trimmed and continues",
         "TEXT\nhi\n  #pragma __endtext ;\n   * 2\n",
         "TEXT\nhi\n#pragma __endtext ;\n",
         "TEXT\nhi\n#pragma __endtext ;\n * 2\n"},
        {"F5 a pragma start with many blanks",
         "#pragma                                                            BEGINDUMP\n*p = 0; }\n#pragma ENDDUMP\n",
         "#pragma                                                            BEGINDUMP\n#pragma ENDDUMP\n",
         "#pragma                                                            BEGINDUMP\n*p = 0; }\n#pragma ENDDUMP\n"},
        {"F11 C text that ends and opens again on a line",
         "x := HB_INLINE() {\n  return 1; } + HB_INLINE() {\n   *p = 0; return 2; }\n",
         "x := HB_INLINE() {\nreturn 1; } + HB_INLINE() {\n",
         "x := HB_INLINE() {\n  return 1; } + HB_INLINE() {\n   *p = 0; return 2; }\n"},
        {"a CR before a continuation's line end",
         "x := 2 ;\r\r\n   * 3\r\r\n",
         "x := 2 ;\r\r\n",
         "x := 2 ;\r\r\n * 3\r\r\n"},
        {"a star line holding 0x1A",
         "* note\x1a? 1\n* gone\n",
         "",
         "* note\x1a? 1\n\n"},
        {"TEXT after a statement separator",
         "x := 1 ; TEXT\n* b\nENDTEXT\n",
         "x := 1 ; TEXT\nENDTEXT\n",
         "x := 1 ; TEXT\n* b\nENDTEXT\n"},
        {"TEXT after a line comment that holds a ';'",
         "? 1 // say ;\nTEXT\n* b\nENDTEXT\n",
         "? 1 // say ;\nTEXT\nENDTEXT\n",
         "? 1 // say ;\nTEXT\n* b\nENDTEXT\n"},
        {"the shortest pragma TEXT",
         "#pragma __te\n* b\n#pragma __endtext\n",
         "#pragma __te\n#pragma __endtext\n",
         "#pragma __te\n* b\n#pragma __endtext\n"},
        {"HB_INLINE whose parameters run over a continuation",
         "x := HB_INLINE( a, ;\n   b ) {\n   *p = 0; }\n",
         "x := HB_INLINE( a, ;\nb ) {\n",
         "x := HB_INLINE( a, ;\n b ) {\n   *p = 0; }\n"},
        {"a TEXT start that continues takes its next line",
         "TEXT TO FILE x ;\n   * a\n* body\nENDTEXT\n",
         "TEXT TO FILE x ;\nENDTEXT\n",
         "TEXT TO FILE x ;\n * a\n* body\nENDTEXT\n"},
        {"a CR is a blank to -x, so a star after it starts a comment", "a\n\r* x\ny\rz", "a\n\r* x\ny\rz", "a\n\ny\rz"},
    };
    // Every row writes over the same in.prg, and every run over the same out.prg, so each result
    // has to be read before the next run starts. The comparison is in hex, where a stray CR, NUL
    // or blank can be told apart in a failure message.
    for (const TrimCase& c : cases) {
        write_file(scratch / "in.prg", c.input);
        const RunResult plain = run(PRGTRIM_PROGRAM, {"in.prg", "out.prg"});
        EXPECT_EQ(plain.status, 0) << c.name;
        EXPECT_EQ(hex(read_file(scratch / "out.prg")), hex(c.by_default)) << c.name;
        // Both spellings must give the same bytes, so each is run on the same input.
        for (const char* option : {"-x", "--xbase"}) {
            const RunResult xbase = run(PRGTRIM_PROGRAM, {option, "in.prg", "out.prg"});
            // The result goes to out.prg alone; anything on standard output would be an unexpected
            // message.
            EXPECT_EQ(xbase.out, "") << c.name;
            EXPECT_EQ(xbase.status, 0) << c.name;
            EXPECT_EQ(hex(read_file(scratch / "out.prg")), hex(c.with_x)) << c.name << " " << option;
        }
    }
}

// The same constructs seen through prgtally: instead of bytes, each row checks how many lines fall
// into each class and the ratio worked out from them.
TEST_F(XbaseTest, PrgtallyCountsEveryCommentFormAndBlankLinesApart) {
    struct Case {
        const char* name;
        std::string input;
        std::string by_default;
        // A column for blank lines comes before the total and stays out of the ratio. Five lines
        // of which one is code, one a comment and three blank give 1, 1, 3, 5 and 1.000, where the
        // default gives 0.250.
        std::string with_x;
    };
    // A line with any code on it counts as program even if a comment follows, so "? [x] // d" is
    // no comment line. In the strings row the first ';' lies inside a string, so "* 2" is a
    // comment; the ';' after 'b // c' does continue, so "* 3" is program: 1 comment, 4 program,
    // ratio 0.250. In the CR row the total is 2 although text follows the second LF, because a
    // last line without a line end is not counted. Printed TEXT bodies count as program, while
    // comments within C text still count as comments.
    const Case cases[] = {
        {"a licence in a block comment", "/*\n * Licence\n */\nx := 1\n", tally_report("     2", "     2", "     4", "1.000"),
         tally_report("     3", "     1", "     0", "     4", "3.000")},
        {"a continuation line with a star", "x := 2 ;\n   * 3\n", tally_report("     1", "     1", "     2", "1.000"),
         tally_report("     0", "     2", "     0", "     2", "0.000")},
        {"line comments, NOTE and their look-alikes", "  && a\n// b\nNOTE c\nx // d\n? \"// e\"\n? [/* f */]\n",
         tally_report("     0", "     6", "     6", "0.000"), tally_report("     3", "     3", "     0", "     6", "1.000")},
        {"comments of /* */ alone", "/* a */ /* b */\n/* c */ x\n/* d\n\n e */ y\n",
         tally_report("     0", "     5", "     5", "0.000"), tally_report("     2", "     2", "     1", "     5", "1.000")},
        {"a dump's comment lines", "#pragma BEGINDUMP\n// c\n/* d\n   e */\n  *p = 1;\n#pragma ENDDUMP\n",
         tally_report("     1", "     5", "     6", "0.200"), tally_report("     3", "     3", "     0", "     6", "1.000")},
        {"a TEXT body is printed, so it is program", "TEXT\n* x\n&& y\nENDTEXT\n",
         tally_report("     1", "     3", "     4", "0.333"), tally_report("     0", "     4", "     0", "     4", "0.000")},
        {"strings: a ';' in one does not continue the line, a comment mark in one is text",
         "? \"a;\n   * 2\n? 'b // c' ;\n* 3\n? [x] // d\n", tally_report("     2", "     3", "     5", "0.667"),
         tally_report("     1", "     4", "     0", "     5", "0.250")},
        {"a CR is a blank to -x, so a star after it starts a comment", "a\n\r* x\ny\rz",
         tally_report("     0", "     2", "     2", "0.000"), tally_report("     1", "     1", "     0", "     2", "1.000")},
        {"F6 C text after a continued HB_INLINE", "x := HB_INLINE() ;\n{\n   return 1;\n}\n* comment\n? 1\n",
         tally_report("     1", "     5", "     6", "0.200"), tally_report("     1", "     5", "     0", "     6", "0.200")},
        {"F7 a star comment that continues into another", "* old ;\n* more\n? 1\n",
         tally_report("     2", "     1", "     3", "2.000"), tally_report("     2", "     1", "     0", "     3", "2.000")},
        {"F8 TEXT inside a block comment starts nothing", "/*\nTEXT\n*/\n* c\n? 1\n",
         tally_report("     2", "     3", "     5", "0.667"), tally_report("     4", "     1", "     0", "     5", "4.000")},
        {"F9 a NOTE line is not read for comment openers", "NOTE see /* here\n? 1\n? 2\n",
         tally_report("     0", "     3", "     3", "0.000"), tally_report("     1", "     2", "     0", "     3", "0.500")},
        {"F10 HB_INLINE in a comment or a string opens no C text",
         "// HB_INLINE {\n? 1\n* c\n? \"hb_inline() {\"\n* comment\n  y := 2\n",
         tally_report("     2", "     4", "     6", "0.500"), tally_report("     3", "     3", "     0", "     6", "1.000")},
        {"blank and comment lines inside C text", "x := HB_INLINE() {\n\n  // c\n  return 1; }\n",
         tally_report("     0", "     4", "     4", "0.000"), tally_report("     1", "     2", "     1", "     4", "0.500")},
        {"blank lines apart, CR LF ones too", "x\n\n  \n\t\r\n* y\r\n", tally_report("     1", "     4", "     5", "0.250"),
         tally_report("     1", "     1", "     3", "     5", "1.000")},
    };
    for (const Case& c : cases) {
        write_file(scratch / "in.prg", c.input);
        // The default run comes first on the same file, so a difference between the two reports
        // can come only from the option.
        EXPECT_EQ(run(PRGTALLY_PROGRAM, {"in.prg"}).out, c.by_default) << c.name;
        const RunResult xbase = run(PRGTALLY_PROGRAM, {"-x", "in.prg"});
        EXPECT_EQ(xbase.out, c.with_x) << c.name;
        EXPECT_EQ(xbase.status, 0) << c.name;
    }
    // Nothing but comments and blank lines leaves nothing to divide by.
    write_file(scratch / "in.prg", "// a\n\n");
    // With -x "// a" is a comment and the other line blank, so the program count that divides is
    // 0. For a single file this replaces the report with the message, on standard output, and
    // gives status 2. The long spelling of the option is covered here, as the rows above use the
    // short one.
    const RunResult none = run(PRGTALLY_PROGRAM, {"--xbase", "in.prg"});
    EXPECT_EQ(none.out, "errno=32  *Divide by Zero*\r\n");
    EXPECT_EQ(none.status, 2);
    // Over many files, the blank lines have a column of their own.
    write_file(scratch / "b.prg", "x\n\n// c\n");
    // Uses in.prg as left by the run above. With several files a zero program count shows as "-"
    // in that file's row instead of ending the run. The total's ratio comes from the summed
    // columns, 2 comments over 1 program line, so 2.000, and not from the ratios of the rows.
    EXPECT_EQ(run(PRGTALLY_PROGRAM, {"-x", "in.prg", "b.prg"}).out,
              "1\t0\t1\t2\t-\tin.prg\n1\t1\t1\t3\t1.000\tb.prg\n2\t1\t2\t5\t2.000\ttotal\n");
}

} // namespace
