// Reading lines of xBase programs as their preprocessor does, for the -x
// modes of prgtrim and prgtally: whether a line ends in a continuation, what
// the first words of a line start or end, and where C text embedded in a
// program ends. Each piece takes one byte at a time and keeps a few bytes of
// state, so lines of any length cost constant memory.
#pragma once

#include "toolframe.h"

#include <cstddef>
#include <cstdint>

namespace xbase {

[[nodiscard]] inline bool is_name_byte(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '_';
}

// ---- Continuation ----------------------------------------------------------
// A line ends in a continuation when some ';' of it is followed only by
// blanks, closed /* ... */ comments and at most one // or && comment. The
// scan follows that text after every ';' at once: a set of the states a
// tail can be in. Feed it every byte of the line but a CR that ends it.
struct TailScan {
    std::uint8_t states;
};

inline constexpr TailScan TAIL_START{0};

void feed(TailScan& scan, unsigned char byte);
[[nodiscard]] bool ends_in_continuation(TailScan scan);

// ---- The head of a line ----------------------------------------------------
// The first bytes of a line after its leading blanks, up to its end (a CR
// before the LF not included); complete when the whole rest of the line fit.
inline constexpr std::size_t HEAD_SIZE = 64;

struct LineHead {
    unsigned char bytes[HEAD_SIZE];
    std::size_t length;
    bool overflowed; // bytes came beyond HEAD_SIZE
    bool complete;   // the line has ended and all of it fit
};

// TEXT as the first word, followed by the end of the line, blanks and then
// the end, ';', "&&", "//", TO, INTO, or a name and a comma; or "#pragma
// __text", "__stream" or "__cstream". A head too short to tell counts as a
// start, which keeps the lines after it as they stand.
[[nodiscard]] bool starts_text_block(const LineHead& head);
// ENDTEXT or "#pragma __endtext", followed only by blanks and one ';' at most.
[[nodiscard]] bool ends_text_block(const LineHead& head);
// Whether a line whose head began like this can still turn out to end a
// TEXT block once more of it is read.
[[nodiscard]] bool may_end_text_block(const LineHead& head);
// "#pragma" and at least BEGI of BEGINDUMP.
[[nodiscard]] bool starts_dump(const LineHead& head);
// "#pragma ENDDUMP".
[[nodiscard]] bool ends_dump(const LineHead& head);
// NOTE as the first word.
[[nodiscard]] bool is_note(const LineHead& head);
// "&&" or "//" first.
[[nodiscard]] bool starts_with_line_comment(const LineHead& head);

void add_to_head(LineHead& head, unsigned char byte);

// ---- HB_INLINE and its C text ------------------------------------------------
// Finds the word HB_INLINE, in any letter case, in the bytes fed to it.
struct InlineWord {
    std::uint8_t matched; // letters of HB_INLINE matched so far
    bool after_name;      // the byte before was part of a name
    bool found;
};

inline constexpr InlineWord INLINE_WORD_START{0, false, false};

void feed(InlineWord& word, unsigned char byte);

// Counts the braces of C text from its opening '{', outside strings,
// character literals and comments. Inside while depth > 0.
struct CText {
    int depth;
    std::uint8_t state;
};

inline constexpr CText C_TEXT_OPENED{1, 0};

void feed(CText& text, unsigned char byte);
// A line of C text ends: a // comment ends with it.
void end_line(CText& text);

// ---- Comments, for the tally -------------------------------------------------
// Follows /* ... */ comments across lines and // and && comments to the end
// of a line, outside "...", '...' and [...] strings, and says whether a line
// held anything else: code. In C mode (the text of a dump) only // and
// /* */ are comments and only "..." and '...' strings.
struct CommentScan {
    bool in_block;      // inside /* */, which carries to the next line
    std::uint8_t state; // within the line
    unsigned char previous; // the last byte that was neither blank nor in a comment
    unsigned char closing;  // what ends the string in hand
    bool code;          // the line held code
};

void start_line(CommentScan& scan);
void feed(CommentScan& scan, unsigned char byte, bool c_text);
// Whatever held back at the end of a line (a lone '/' or '&') is code.
void end_line(CommentScan& scan);

// ---- Lines ------------------------------------------------------------------
// Splits what reader holds into lines ending at LF, a CR just before the LF
// counting as part of the line end, and hands them on: take_byte(lines,
// byte) for each byte of a line, end_line(lines, line_feed,
// carriage_return) at its end (a last line without LF ends with both
// false), then begin_line(lines). Stops early when lines.refused is set.
template <typename Lines>
void read_lines(ByteReader& in, Lines& lines) {
    bool pending_cr = false; // a CR that may be the first byte of the line end
    bool any_byte = false;
    begin_line(lines);
    while (!lines.refused && fill(in)) {
        for (const unsigned char byte : held(in)) {
            if (pending_cr) {
                pending_cr = false;
                if (byte == '\n') {
                    end_line(lines, true, true);
                    begin_line(lines);
                    any_byte = false;
                    continue;
                }
                take_byte(lines, '\r');
            }
            if (byte == '\n') {
                end_line(lines, true, false);
                begin_line(lines);
                any_byte = false;
                continue;
            }
            any_byte = true;
            if (byte == '\r') {
                pending_cr = true;
            } else {
                take_byte(lines, byte);
            }
        }
        take(in, held(in).size());
    }
    if (lines.refused) return;
    if (pending_cr) take_byte(lines, '\r');
    if (any_byte) end_line(lines, false, false);
}

} // namespace xbase
