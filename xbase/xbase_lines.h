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

// The states the text after one ';' can be in.
enum : std::uint8_t {
    TAIL_CLEAR = 1,         // only blanks and closed comments so far
    TAIL_SLASH = 2,         // and then a '/'
    TAIL_AMPERSAND = 4,     // and then a '&'
    TAIL_IN_COMMENT = 8,    // inside /* */
    TAIL_COMMENT_STAR = 16, // inside /* */, just after a '*'
    TAIL_LINE_COMMENT = 32, // in a // or && comment, which runs to the end
};

void feed_slowly(TailScan& scan, unsigned char byte);

inline void feed(TailScan& scan, unsigned char byte) {
    // Before any ';' only a ';' starts anything.
    if (scan.states == 0 && byte != ';') return;
    feed_slowly(scan, byte);
}

[[nodiscard]] inline bool ends_in_continuation(TailScan scan) {
    return (scan.states & (TAIL_CLEAR | TAIL_LINE_COMMENT)) != 0;
}

// True when only a ';' can change the scan: no ';' yet, or only the one
// comment that runs to the end of the line since.
[[nodiscard]] inline bool only_a_semicolon_matters(TailScan scan) { return (scan.states & ~TAIL_LINE_COMMENT) == 0; }

// ---- The head of a line ----------------------------------------------------
// The first bytes of a line after its leading blanks, up to its end (a CR
// before the LF not included); complete when the whole rest of the line fit.
inline constexpr std::size_t HEAD_SIZE = 64;

struct LineHead {
    unsigned char bytes[HEAD_SIZE];
    std::size_t length;
    bool overflowed; // bytes came beyond HEAD_SIZE
    bool complete;   // the line has ended and all of it fit
    bool wanted;     // its first byte can begin a word that the tests below look for
};

// Only a head that begins with one of these can pass a test below, so the
// rest of any other is not kept.
[[nodiscard]] inline bool begins_a_head_word(unsigned char byte) {
    switch (byte) {
    case 'T': case 't': case 'E': case 'e': case 'N': case 'n': case '#': case '&': case '/': return true;
    default: return false;
    }
}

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

inline void add_to_head(LineHead& head, unsigned char byte) {
    if (head.length == 0) head.wanted = begins_a_head_word(byte);
    if (!head.wanted && head.length > 0) return;
    if (head.length < HEAD_SIZE) {
        head.bytes[head.length++] = byte;
    } else {
        head.overflowed = true;
    }
}

// ---- HB_INLINE and its C text ------------------------------------------------
// Finds the word HB_INLINE, in any letter case, in the bytes fed to it.
struct InlineWord {
    std::uint8_t matched; // letters of HB_INLINE matched so far
    bool after_name;      // the byte before was part of a name
    bool found;
};

inline constexpr InlineWord INLINE_WORD_START{0, false, false};

void feed(InlineWord& word, unsigned char byte);

// The first byte of [from, to) that is one of Wanted or an 'H' that could
// begin the word HB_INLINE (no name byte before it), or to. after_name says
// whether the byte before from was part of a name.
template <unsigned char... Wanted>
[[nodiscard]] inline const unsigned char* find_with_word_starts(const unsigned char* from, const unsigned char* to,
                                                                bool after_name) {
    const unsigned char* next = from;
    for (;;) {
        const unsigned char* const stop = find_any<'H', 'h', Wanted...>(next, to);
        if (stop == to || (*stop != 'H' && *stop != 'h')) return stop;
        if (!(stop > from ? is_name_byte(stop[-1]) : after_name)) return stop;
        next = stop + 1;
    }
}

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
// The first byte of [from, to) that feed would not pass over unchanged.
[[nodiscard]] const unsigned char* skip_c_text(const CText& text, const unsigned char* from, const unsigned char* to);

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

// The states of a scan within a line.
enum : std::uint8_t {
    SCAN_CODE,
    SCAN_SLASH,
    SCAN_AMPERSAND,
    SCAN_STRING,
    SCAN_STRING_ESCAPE,
    SCAN_LINE_COMMENT,
    SCAN_BLOCK_STAR,
};

// In xBase code outside strings, where only / & " ' [ change the scan.
[[nodiscard]] inline bool at_plain_code(const CommentScan& scan) { return !scan.in_block && scan.state == SCAN_CODE; }
// Inside a /* */ comment, where only a '*' changes the scan.
[[nodiscard]] inline bool at_plain_comment(const CommentScan& scan) { return scan.in_block && scan.state == SCAN_CODE; }
// Inside an xBase string, where only its closing byte changes the scan: that
// byte, or 0 elsewhere.
[[nodiscard]] inline unsigned char string_closing(const CommentScan& scan) {
    return !scan.in_block && scan.state == SCAN_STRING ? scan.closing : 0;
}
// In a // or && comment, which nothing but the line end ends.
[[nodiscard]] inline bool at_line_comment(const CommentScan& scan) {
    return !scan.in_block && scan.state == SCAN_LINE_COMMENT;
}
// Feeds a scan at plain code a run of bytes none of which changes it.
inline void feed_plain_code(CommentScan& scan, const unsigned char* from, const unsigned char* to) {
    while (to > from && is_blank(to[-1])) --to;
    if (to == from) return;
    scan.code = true;
    scan.previous = to[-1];
}
// Whatever held back at the end of a line (a lone '/' or '&') is code.
void end_line(CommentScan& scan);

// ---- Runs of bytes that change nothing ---------------------------------------
// Adds the bytes of a run to a head, as far as it has room.
void add_run_to_head(LineHead& head, const unsigned char* from, const unsigned char* to);
inline void add_to_head(LineHead& head, const unsigned char* from, const unsigned char* to) {
    if (from == to) return;
    if (head.length == 0) head.wanted = begins_a_head_word(*from);
    if (!head.wanted) {
        head.length = 1;
        return;
    }
    if (head.length == HEAD_SIZE) {
        head.overflowed = head.overflowed || from < to;
        return;
    }
    add_run_to_head(head, from, to);
}

// ---- Lines ------------------------------------------------------------------
// Splits what reader holds into lines ending at LF, a CR just before the LF
// counting as part of the line end, and hands them on: take_bytes(lines,
// from, to) with the bytes from a line's next byte on, which takes them up
// to the first CR or LF (a lone CR comes back to it on its own) and
// returns where it stopped, end_line(lines, line_feed,
// carriage_return) at its end (a last line without LF ends with both
// false), then begin_line(lines). At the start of a line it first offers
// take_line_quickly(lines, from, to) the bytes held: that takes a whole line
// of the usual kind, its LF included, and returns where the next begins,
// leaving the line state as begin_line left it, or returns from and takes
// nothing. Stops early when lines.refused is set.
// A CR handed on alone, with the slack that a scan may read after it.
inline constexpr unsigned char LONE_CR[1 + HELD_SLACK] = {'\r'};

template <typename Lines>
void read_lines(ByteReader& in, Lines& lines) {
    bool pending_cr = false; // a CR that may be the first byte of the line end
    bool any_byte = false;
    begin_line(lines);
    while (!lines.refused && fill(in)) {
        const unsigned char* next = held(in).data();
        const unsigned char* const end = next + held(in).size();
        while (next < end) {
            if (pending_cr) {
                pending_cr = false;
                if (*next == '\n') {
                    ++next;
                    end_line(lines, true, true);
                    begin_line(lines);
                    any_byte = false;
                    continue;
                }
                (void)take_bytes(lines, LONE_CR, LONE_CR + 1);
            }
            if (!any_byte) {
                // A whole line of the usual kind, handled in one step.
                const unsigned char* const after = take_line_quickly(lines, next, end);
                if (after != next) {
                    next = after;
                    continue;
                }
            }
            const unsigned char* const stop = take_bytes(lines, next, end);
            any_byte = any_byte || stop > next;
            next = stop;
            if (next == end) break;
            if (*next++ == '\r') {
                pending_cr = true;
                any_byte = true;
                continue;
            }
            end_line(lines, true, false);
            begin_line(lines);
            any_byte = false;
        }
        take(in, held(in).size());
    }
    if (lines.refused) return;
    if (pending_cr) {
        (void)take_bytes(lines, LONE_CR, LONE_CR + 1);
    }
    if (any_byte) end_line(lines, false, false);
}

} // namespace xbase
