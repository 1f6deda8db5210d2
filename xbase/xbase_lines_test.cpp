#include "xbase_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace xbase;

bool continues(const std::string& line) {
    TailScan scan = TAIL_START;
    for (unsigned char byte : line) feed(scan, byte);
    return ends_in_continuation(scan);
}

TEST(XbaseLines, EndsInAContinuation) {
    struct Case {
        const char* line;
        bool continues;
    };
    const Case cases[] = {
        {"x := 1 ;", true},
        {"x := 1;   \t", true},
        {"x := 1 ; // more", true},
        {"x := 1 ; && more", true},
        {"x := 1 ; /* a */ /* b */ ", true},
        {"x := 1 ; /* a */ // b", true},
        {"x := 1 ; // a; b", true},
        {"* a comment;", true},
        {";", true},
        {"x := 1", false},
        {"x := 1 ; y", false},
        {"x := \"a;b\"", false},
        {"x := 1 ; /* open", false},
        {"x := 1 ; /", false},
        {"x := 1 ; &", false},
        {"x := 1 ; & y", false},
        {"x := 1 ; */", false},
        {"x := 1 ; /* a */ b", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(continues(c.line), c.continues) << c.line;
}

LineHead head_of(const std::string& text, bool complete = true) {
    LineHead head{};
    for (unsigned char byte : text) add_to_head(head, byte);
    head.complete = complete && !head.overflowed;
    return head;
}

TEST(XbaseLines, WhatTheFirstWordsStartAndEnd) {
    struct Case {
        const char* head;
        bool (*test)(const LineHead&);
        bool expected;
    };
    const Case cases[] = {
        {"TEXT", starts_text_block, true},
        {"text  ", starts_text_block, true},
        {"TeXt;", starts_text_block, true},
        {"TEXT && note", starts_text_block, true},
        {"TEXT // note", starts_text_block, true},
        {"TEXT TO cVar NOSHOW", starts_text_block, true},
        {"TEXT INTO cVar", starts_text_block, true},
        {"TEXT cFile , 2", starts_text_block, true},
        {"#pragma __text|x", starts_text_block, true},
        {"# pragma __stream", starts_text_block, true},
        {"#PRAGMA __CSTREAM|a", starts_text_block, true},
        {"TEXT := x", starts_text_block, false},
        {"TEXT = x", starts_text_block, false},
        {"TEXT(1)", starts_text_block, false},
        {"TEXT->NAME", starts_text_block, false},
        {"TEXT[1]", starts_text_block, false},
        {"TEXT cFile", starts_text_block, false},
        {"TEXTS", starts_text_block, false},
        {"#pragma __textual", starts_text_block, false},
        {"ENDTEXT", ends_text_block, true},
        {"endtext ;  ", ends_text_block, true},
        {"#pragma __endtext", ends_text_block, true},
        {"ENDTEXT ; ;", ends_text_block, false},
        {"ENDTEXT x", ends_text_block, false},
        {"ENDTEXTS", ends_text_block, false},
        {"#pragma BEGINDUMP", starts_dump, true},
        {"#pragma begi", starts_dump, true},
        {"#pragma BEGIND", starts_dump, true},
        {"#pragma BEG", starts_dump, false},
        {"#pragma BEGINDUMPS", starts_dump, false},
        {"#pragma BEGINX", starts_dump, false},
        {"#pragma ENDDUMP", ends_dump, true},
        {"#pragma enddump // done", ends_dump, true},
        {"#pragma ENDDUMPING", ends_dump, false},
        {"NOTE this", is_note, true},
        {"note", is_note, true},
        {"NOTES", is_note, false},
        {"&& x", starts_with_line_comment, true},
        {"//", starts_with_line_comment, true},
        {"/ /", starts_with_line_comment, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.test(head_of(c.head)), c.expected) << c.head;
}

TEST(XbaseLines, HeadsCutShortErrTowardKeeping) {
    // TEXT, then more blanks than a head holds: taken for a start.
    EXPECT_TRUE(starts_text_block(head_of("TEXT" + std::string(80, ' ') + ":= x")));
    EXPECT_TRUE(starts_text_block(head_of("TEXT  ", false)));
    // An end line must be whole to end a block.
    EXPECT_FALSE(ends_text_block(head_of("ENDTEXT", false)));
    EXPECT_FALSE(ends_text_block(head_of("ENDTEXT" + std::string(80, ' '))));
    EXPECT_TRUE(may_end_text_block(head_of("END", false)));
    EXPECT_TRUE(may_end_text_block(head_of("ENDTEXT ;", false)));
    EXPECT_FALSE(may_end_text_block(head_of("ENDx", false)));
}

TEST(XbaseLines, FindsHbInlineAsAWord) {
    struct Case {
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"x := HB_INLINE( a )", true}, {"hb_inline(", true}, {"Hb_Inline ", true},
        {"MYHB_INLINE(", false},       {"HB_INLINED(", false}, {"HB_INLIN(", false},
    };
    for (const Case& c : cases) {
        InlineWord word = INLINE_WORD_START;
        for (unsigned char byte : std::string(c.text)) feed(word, byte);
        EXPECT_EQ(word.found, c.found) << c.text;
    }
}

int depth_after(const std::string& text) {
    CText c = C_TEXT_OPENED;
    for (unsigned char byte : text) {
        if (byte == '\n') {
            end_line(c);
        } else {
            feed(c, byte);
        }
    }
    return c.depth;
}

TEST(XbaseLines, CountsTheBracesOfCTextOutsideStringsAndComments) {
    EXPECT_EQ(depth_after("}"), 0);
    EXPECT_EQ(depth_after("if (a) { b(); }"), 1);
    EXPECT_EQ(depth_after("s = \"}\\\"}\"; c = '}'; d = '\\''; }"), 0);
    EXPECT_EQ(depth_after("/* } */ // }\n}"), 0);
    EXPECT_EQ(depth_after("/* }\n } */ }"), 0) << "a comment across lines";
    EXPECT_EQ(depth_after("// }\n"), 1) << "a // comment ends with its line";
    EXPECT_EQ(depth_after("x = a / b; }"), 0);
}

bool has_code(CommentScan& scan, const std::string& line, bool c_text = false) {
    start_line(scan);
    for (unsigned char byte : line) feed(scan, byte, c_text);
    end_line(scan);
    return scan.code;
}

TEST(XbaseLines, TellsCodeFromComments) {
    struct Case {
        const char* line;
        bool code;
    };
    const Case cases[] = {
        {"/* a */", false}, {"  /* a */ /* b */ // c", false}, {"&& a", false}, {"// a", false},
        {"x /* a */", true}, {"? \"/* a\"", true},            {"? '// a'", true}, {"? [&& a]", true},
        {"a[1] // b", true}, {"x / y", true},                 {"&x", true},       {"/", true},
    };
    for (const Case& c : cases) {
        CommentScan scan{};
        EXPECT_EQ(has_code(scan, c.line), c.code) << c.line;
        EXPECT_FALSE(scan.in_block) << c.line;
    }
    CommentScan scan{};
    EXPECT_TRUE(has_code(scan, "x := 1 && /* in a line comment, which opens nothing"));
    EXPECT_FALSE(scan.in_block);
    EXPECT_FALSE(has_code(scan, "/* opens"));
    EXPECT_FALSE(has_code(scan, " * inside"));
    EXPECT_TRUE(has_code(scan, " */ y"));
    EXPECT_FALSE(scan.in_block);
    // C text: && is code, strings take backslash escapes.
    EXPECT_TRUE(has_code(scan, "a && b;", true));
    EXPECT_TRUE(has_code(scan, "s = \"\\\" /*\";", true));
    EXPECT_FALSE(scan.in_block);
}

} // namespace
