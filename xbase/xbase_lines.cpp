// The rules, each in a function of its own: comment lines and their
// continuation, the reading of code (strings, comments, continuation,
// statement starts, HB_INLINE), the reading of C text, and what a line
// leaves to the next.
#include "xbase_lines.h"
#include "xbase_words.h"

namespace xbase {

namespace {

// Where the reading of a line stands: in xBase code, or in C text.
enum : std::uint8_t {
    X_CODE,
    X_SLASH,        // a '/' that may open a comment
    X_AMPERSAND,    // a '&' that may open a comment
    X_STRING,
    X_COMMENT,      // inside /* */
    X_COMMENT_STAR, // inside /* */, just after a '*'
    X_LINE_COMMENT, // a // or && comment, to the end of the line
    C_CODE,
    C_SLASH,
    C_STRING,
    C_STRING_ESCAPE,
    C_CHARACTER,
    C_CHARACTER_ESCAPE,
    C_LINE_COMMENT,
    C_COMMENT,
    C_COMMENT_STAR,
};

unsigned char upper(unsigned char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte; }

// ---- Comment lines ('*', NOTE, && and //) ------------------------------------
// Such a line ends in a continuation when some ';' of it is followed only by
// blanks, closed /* */ comments and at most one // or && comment; the text
// after every ';' is followed at once, as a set of the states it can be in.
enum : std::uint8_t {
    TAIL_CLEAR = 1,         // only blanks and closed comments so far
    TAIL_SLASH = 2,         // and then a '/'
    TAIL_AMPERSAND = 4,     // and then a '&'
    TAIL_IN_COMMENT = 8,    // inside /* */
    TAIL_COMMENT_STAR = 16, // inside /* */, just after a '*'
    TAIL_LINE_COMMENT = 32, // in a // or && comment, which runs to the end
};

void feed_tail(std::uint8_t& states, unsigned char byte) {
    std::uint8_t next = states & TAIL_LINE_COMMENT;
    if (states & TAIL_CLEAR) {
        if (is_xblank(byte)) next |= TAIL_CLEAR;
        if (byte == '/') next |= TAIL_SLASH;
        if (byte == '&') next |= TAIL_AMPERSAND;
    }
    if (states & TAIL_SLASH) {
        if (byte == '/') next |= TAIL_LINE_COMMENT;
        if (byte == '*') next |= TAIL_IN_COMMENT;
    }
    if ((states & TAIL_AMPERSAND) && byte == '&') next |= TAIL_LINE_COMMENT;
    if (states & (TAIL_IN_COMMENT | TAIL_COMMENT_STAR)) {
        if (byte == '*') {
            next |= TAIL_COMMENT_STAR;
        } else if (byte == '/' && (states & TAIL_COMMENT_STAR)) {
            next |= TAIL_CLEAR;
            if (states & TAIL_IN_COMMENT) next |= TAIL_IN_COMMENT;
        } else {
            next |= TAIL_IN_COMMENT;
        }
    }
    // Every ';' starts a text of its own after it.
    if (byte == ';') next |= TAIL_CLEAR;
    states = next;
}

void read_comment_text(Engine& e, const unsigned char* p, const unsigned char* to) {
    while (p < to) {
        // Only a ';' can change the states then.
        if ((e.tail & ~TAIL_LINE_COMMENT) == 0) {
            p = find_any<';'>(p, to);
            if (p == to) return;
        }
        feed_tail(e.tail, *p++);
    }
}

bool comment_line_continues(const Engine& e) { return (e.tail & (TAIL_CLEAR | TAIL_LINE_COMMENT)) != 0; }

// A '*' line that holds "*/", a NUL or a 0x1A byte is kept.
bool keeps_star_line(const unsigned char* text, const unsigned char* end) {
    for (const unsigned char* at = text; (at = find_any<'\0', 0x1A, '*'>(at, end)) < end; ++at) {
        if (*at != '*' || (at + 1 < end && at[1] == '/')) return true;
    }
    return false;
}

// ---- C text --------------------------------------------------------------------
// Outside strings, character literals and comments, braces are counted
// (in the C text of HB_INLINE, not in a dump); a byte of C there that is not
// blank is code. Each mode of the reading has a step of its own below, which
// returns where the reading goes on.

// C code up to its next brace, quote or '/'; when the braces balance, the
// reading is back in xBase code just after the closing one.
inline const unsigned char* c_code(Engine& e, const unsigned char* p, const unsigned char* to, bool counting) {
    const unsigned char* const stop = find_any<'{', '}', '"', '\'', '/'>(p, to);
    if (!e.code) {
        for (const unsigned char* at = p; at < stop; ++at) {
            if (!is_xblank(*at)) {
                e.code = true;
                break;
            }
        }
    }
    if (stop == to) return to;
    const unsigned char byte = *stop;
    if (byte == '/') {
        e.mode = C_SLASH;
        return stop + 1;
    }
    e.code = true;
    if (byte == '"') {
        e.mode = C_STRING;
    } else if (byte == '\'') {
        e.mode = C_CHARACTER;
    } else if (counting && byte == '{') {
        ++e.depth;
    } else if (counting && --e.depth == 0) {
        e.mode = X_CODE;
        e.statement = false;
        e.clear = false;
        e.previous = '}';
        e.last = '}';
    }
    return stop + 1;
}

// The byte after a '/' in C: a comment opens, or the '/' was code.
inline const unsigned char* c_slash(Engine& e, const unsigned char* p) {
    if (*p == '/' || *p == '*') {
        e.mode = *p == '/' ? C_LINE_COMMENT : C_COMMENT;
        return p + 1;
    }
    e.code = true;
    e.mode = C_CODE;
    return p;
}

// A C string or character literal, up to its closing quote or a backslash.
inline const unsigned char* c_literal(Engine& e, const unsigned char* p, const unsigned char* to) {
    const bool string = e.mode == C_STRING;
    const unsigned char* const stop = string ? find_any<'"', '\\'>(p, to) : find_any<'\'', '\\'>(p, to);
    if (stop == to) return to;
    if (*stop == '\\') e.mode = string ? C_STRING_ESCAPE : C_CHARACTER_ESCAPE;
    else e.mode = C_CODE;
    return stop + 1;
}

// A C /* */ comment, up to its next '*'.
inline const unsigned char* c_comment(Engine& e, const unsigned char* p, const unsigned char* to) {
    const unsigned char* const star = find_any<'*'>(p, to);
    if (star == to) return to;
    e.mode = C_COMMENT_STAR;
    return star + 1;
}

// Reads C text; returns where the braces balance, with the reading back in
// xBase code, or to.
const unsigned char* read_c(Engine& e, const unsigned char* p, const unsigned char* to) {
    const bool counting = e.kind == Kind::CODE;
    while (p < to) {
        switch (e.mode) {
        case C_CODE:
            p = c_code(e, p, to, counting);
            if (e.mode == X_CODE) return p;
            continue;
        case C_SLASH: p = c_slash(e, p); continue;
        case C_STRING:
        case C_CHARACTER: p = c_literal(e, p, to); continue;
        case C_STRING_ESCAPE: ++p; e.mode = C_STRING; continue;
        case C_CHARACTER_ESCAPE: ++p; e.mode = C_CHARACTER; continue;
        case C_COMMENT: p = c_comment(e, p, to); continue;
        case C_COMMENT_STAR:
            e.mode = *p == '/' ? C_CODE : *p == '*' ? C_COMMENT_STAR : C_COMMENT;
            ++p;
            continue;
        default: return to; // a // comment runs to the end of the line
        }
    }
    return to;
}

// What C text carries from the end of a line: a backslash at the end of a
// string carries it on, and a comment runs on; all else ends.
std::uint8_t c_state_after_line(std::uint8_t mode) {
    switch (mode) {
    case C_STRING_ESCAPE: return C_STRING;
    case C_CHARACTER_ESCAPE: return C_CHARACTER;
    case C_COMMENT:
    case C_COMMENT_STAR: return C_COMMENT;
    default: return C_CODE;
    }
}

// ---- xBase code ------------------------------------------------------------------
// Code holds strings ("...", '...', and [...] where no name, ')' or ']'
// stands before the '['), /* */ comments, which carry to the next line,
// and // and && comments; a ';' with only blanks and comments after it
// continues the line; at the start of a statement (the start of the line,
// after a ';' and after closed comments) within what is held, a block may
// start; after the word HB_INLINE, C text begins at the next '{'. Each mode
// of the reading has a step of its own below, which returns where the
// reading goes on.
constexpr char INLINE_WORD[] = "HB_INLINE";
constexpr std::uint8_t INLINE_LENGTH = sizeof INLINE_WORD - 1;

// A lone '/' or '&' is code.
void lone_byte_is_code(Engine& e, unsigned char byte) {
    e.code = true;
    e.statement = false;
    e.clear = false;
    e.previous = byte;
}

// A /* */ comment, up to its next '*'.
inline const unsigned char* x_comment(Engine& e, const unsigned char* p, const unsigned char* to) {
    const unsigned char* const star = find_any<'*'>(p, to);
    if (star == to) return to;
    e.mode = X_COMMENT_STAR;
    e.last = '*';
    return star + 1;
}

// The byte after a '*' in a /* */ comment: a '/' closes it.
inline const unsigned char* x_comment_star(Engine& e, const unsigned char* p) {
    e.last = *p;
    if (*p == '/') {
        e.in_comment = false;
        e.mode = X_CODE;
    } else if (*p != '*') {
        e.mode = X_COMMENT;
    }
    return p + 1;
}

// A string, up to its closing byte; the string counts as that byte.
inline const unsigned char* x_string(Engine& e, const unsigned char* p, const unsigned char* to) {
    const unsigned char* close = p;
    for (;;) {
        close = find_any<'"', '\'', ']'>(close, to);
        if (close == to) return to;
        if (*close == e.closing) break;
        ++close;
    }
    e.mode = X_CODE;
    e.previous = e.closing;
    e.last = e.closing;
    return close + 1;
}

// The byte after a '/' or '&': the same again opens a comment to the end
// of the line, a '*' after a '/' a /* */ comment; else the first was code.
inline const unsigned char* x_after_opener(Engine& e, const unsigned char* p) {
    const unsigned char opener = e.mode == X_SLASH ? '/' : '&';
    if (*p == opener) {
        e.mode = X_LINE_COMMENT;
    } else if (opener == '/' && *p == '*') {
        e.in_comment = true;
        e.mode = X_COMMENT;
    } else {
        lone_byte_is_code(e, opener);
        e.mode = X_CODE;
        return p;
    }
    e.last = *p;
    return p + 1;
}

// Follows the letters of HB_INLINE after its H, with byte the next one.
inline void follow_inline_word(Engine& e, unsigned char byte) {
    if (e.matched == INLINE_LENGTH) {
        if (!is_name_byte(byte)) e.inline_pending = true;
        e.matched = 0;
    } else if (upper(byte) == static_cast<unsigned char>(INLINE_WORD[e.matched])) {
        ++e.matched;
    } else {
        e.matched = 0;
    }
}

// Passes over the run of code at p of bytes that change nothing but the
// last bytes seen: none that opens a string or a comment, ends a statement,
// opens C text or may begin HB_INLINE.
inline const unsigned char* x_plain_run(Engine& e, const unsigned char* p, const unsigned char* to) {
    const unsigned char* stop = p;
    for (;;) {
        stop = find_any<';', '/', '&', '"', '\'', '[', '{', 'H', 'h'>(stop, to);
        if (stop == to || (*stop != 'H' && *stop != 'h') || !is_name_byte(stop > p ? stop[-1] : e.last)) break;
        ++stop;
    }
    if (stop == p) return p;
    e.last = stop[-1];
    for (const unsigned char* at = stop; at > p; --at) {
        if (!is_xblank(at[-1])) {
            e.previous = at[-1];
            break;
        }
    }
    return stop;
}

// A byte of code at p that is not blank, '/' or '&'.
inline const unsigned char* x_code_byte(Engine& e, const unsigned char* p, const unsigned char* to,
                                        const unsigned char* held_end, bool cut) {
    const unsigned char byte = *p;
    e.code = true;
    if (byte == ';') {
        e.clear = true;
        e.statement = true;
        e.previous = byte;
        e.last = byte;
        return p + 1;
    }
    // Only a T or a '#' can begin a start.
    if (e.statement && e.looking && e.start == Start::NONE && p < held_end && (byte == 'T' || byte == 't' || byte == '#')) {
        e.start = start_at(p, held_end, cut);
    }
    e.statement = false;
    e.clear = false;
    if (byte == '"' || byte == '\'' || (byte == '[' && !is_name_byte(e.previous) && e.previous != ')' && e.previous != ']')) {
        e.closing = byte == '[' ? ']' : byte;
        e.mode = X_STRING;
        e.last = byte;
        return p + 1;
    }
    if (e.looking && e.start == Start::NONE) {
        if (e.matched == 0 && (byte == 'H' || byte == 'h') && !is_name_byte(e.last)) e.matched = 1;
        if (byte == '{' && e.inline_pending) {
            e.inline_pending = false;
            e.depth = 1;
            e.mode = C_CODE;
            e.last = byte;
            return p + 1;
        }
    }
    e.previous = byte;
    e.last = byte;
    return e.matched != 0 ? p + 1 : x_plain_run(e, p + 1, to);
}

// A byte of code, and after it the run of bytes that change nothing.
inline const unsigned char* x_code(Engine& e, const unsigned char* p, const unsigned char* to,
                                   const unsigned char* held_end, bool cut) {
    const unsigned char byte = *p;
    if (e.matched != 0) follow_inline_word(e, byte);
    // A blank changes nothing else; a '/' or '&' may open a comment.
    if (byte == '/' || byte == '&') e.mode = byte == '/' ? X_SLASH : X_AMPERSAND;
    else if (!is_xblank(byte)) return x_code_byte(e, p, to, held_end, cut);
    e.last = byte;
    return p + 1;
}

// Reads code from p to to, at a start of a statement looking for the start
// of a block within held_end.
void read_code(Engine& e, const unsigned char* p, const unsigned char* to, const unsigned char* held_end, bool cut) {
    while (p < to) {
        // Code, the usual mode, first.
        if (e.mode == X_CODE) {
            p = x_code(e, p, to, held_end, cut);
            continue;
        }
        switch (e.mode) {
        case X_SLASH:
        case X_AMPERSAND: p = x_after_opener(e, p); continue;
        case X_STRING: p = x_string(e, p, to); continue;
        case X_COMMENT: p = x_comment(e, p, to); continue;
        case X_COMMENT_STAR: p = x_comment_star(e, p); continue;
        case X_LINE_COMMENT: return;
        default: p = read_c(e, p, to); continue;
        }
    }
}

// What the reading of every line begins with.
void begin_reading(Engine& e) {
    e.continuation = e.continued != Continued::NO;
    e.looking = true;
    e.code = false;
    e.statement = true;
    e.clear = false;
    e.ends_dump = false;
    e.mode = X_CODE;
    e.matched = 0;
    e.tail = 0;
    e.start = Start::NONE;
    e.previous = ' ';
    e.last = ' ';
}

// ---- The end of a line -------------------------------------------------------
// What each kind of line leaves to the next, and how it is counted.

// A blank line ends a continuation, and a TEXT start.
inline Count end_blank_line(Engine& e) {
    e.continued = Continued::NO;
    e.inline_pending = false;
    if (e.block == Block::TEXT_START) e.block = Block::TEXT;
    if (e.block == Block::C || e.block == Block::DUMP) e.c_state = c_state_after_line(e.c_state);
    return Count::BLANK;
}

// A line of a dump carries its C state on, or ends the dump.
inline Count end_dump_line(Engine& e, Count count) {
    e.c_state = c_state_after_line(e.mode);
    if (e.ends_dump) {
        e.block = Block::NONE;
        e.c_state = C_CODE;
    }
    return count;
}

// A comment line continues by the text after its ';'s.
inline Count end_comment_line(Engine& e) {
    const bool continues = comment_line_continues(e);
    e.continued = continues ? Continued::COMMENT : Continued::NO;
    if (!continues) {
        e.inline_pending = false;
        if (e.block == Block::TEXT_START) e.block = Block::TEXT;
    }
    return Count::COMMENT;
}

// A line of code that starts a block: a TEXT start line that continues
// takes the lines it continues into the start; a dump begins on the next
// line.
inline void take_up_start(Engine& e, bool continues) {
    if (e.start == Start::TEXT) {
        e.block = continues ? Block::TEXT_START : Block::TEXT;
    } else {
        e.block = Block::DUMP;
        e.continued = Continued::NO;
        e.c_state = C_CODE;
    }
    e.in_comment = false;
    e.inline_pending = false;
}

// A line of code continues, ends in C text, goes on with a TEXT start or
// starts a block.
inline Count end_code_line(Engine& e, Count count) {
    const bool in_c = e.mode >= C_CODE;
    const bool continues = !in_c && e.clear && !e.in_comment;
    e.continued = continues ? Continued::CODE : Continued::NO;
    if (!continues) e.inline_pending = false;
    if (in_c) {
        e.c_state = c_state_after_line(e.mode);
        e.block = Block::C;
    } else if (e.block == Block::TEXT_START) {
        if (!continues) e.block = Block::TEXT;
    } else {
        e.block = Block::NONE;
        if (e.start != Start::NONE) take_up_start(e, continues);
    }
    return count;
}

// ---- The head of a line ------------------------------------------------------

// The head of a line in a dump, which passes whole, up to and including
// its end line.
inline Writing read_dump_head(Engine& e, const unsigned char* begin, const unsigned char* text,
                              const unsigned char* end, bool cut) {
    e.kind = Kind::DUMP;
    e.mode = e.c_state;
    (void)read_c(e, begin, end);
    e.ends_dump = !cut && ends_dump(text, end);
    return Writing::RAW;
}

// A '*' or NOTE line that continues no code, or a line that begins with
// && or //, is a comment line.
inline bool is_comment_line(const Engine& e, const unsigned char* text, const unsigned char* end) {
    if (e.in_comment) return false;
    const bool of_code = e.continued == Continued::CODE;
    return (*text == '*' && !of_code) || ((*text == 'N' || *text == 'n') && !of_code && is_note(text, end)) ||
           (end - text >= 2 && ((text[0] == '/' && text[1] == '/') || (text[0] == '&' && text[1] == '&')));
}

// A comment line, its text read for no code. A '*' line goes only when
// nothing continues into or out of it and it is held whole and holds
// nothing that keeps it.
inline Writing read_comment_head(Engine& e, const unsigned char* text, const unsigned char* end, bool cut) {
    e.kind = Kind::COMMENT;
    read_comment_text(e, text, end);
    const bool star = *text == '*' && e.continued != Continued::CODE;
    if (!star || cut || e.continuation || comment_line_continues(e) || keeps_star_line(text, end)) {
        return Writing::TRIMMED;
    }
    return Writing::DROPPED;
}

// A line of code, maybe inside a /* */ comment.
inline Writing read_code_head(Engine& e, const unsigned char* text, const unsigned char* end, bool cut) {
    const bool in_comment_star = *text == '*' && e.in_comment;
    e.kind = Kind::CODE;
    e.mode = e.in_comment ? X_COMMENT : X_CODE;
    // The lines a TEXT start continues into are part of the start.
    e.looking = e.block != Block::TEXT_START;
    read_code(e, text, end, end, cut);
    // A '*' line wholly inside a /* */ comment goes as any '*' comment does.
    if (in_comment_star && !e.continuation && !cut && !keeps_star_line(text, end)) return Writing::DROPPED;
    return Writing::TRIMMED;
}

} // namespace

Writing read_head(Engine& e, const unsigned char* begin, const unsigned char* text, const unsigned char* end, bool cut) {
    begin_reading(e);
    e.nonblank = text < end;
    if (text == end && !cut) {
        e.kind = Kind::BLANK;
        return holds_leading_blanks(e) ? Writing::RAW : Writing::BLANK;
    }
    switch (e.block) {
    case Block::DUMP: return read_dump_head(e, begin, text, end, cut);
    case Block::TEXT:
        // A TEXT body passes whole; its end line is read as code.
        if (cut || !ends_text(text, end)) {
            e.kind = Kind::BODY;
            return Writing::RAW;
        }
        e.block = Block::NONE;
        break;
    case Block::C:
        // A line that begins in C text passes whole.
        e.kind = Kind::CODE;
        e.mode = e.c_state;
        read_code(e, begin, end, end, cut);
        return Writing::RAW;
    default: break;
    }
    return is_comment_line(e, text, end) ? read_comment_head(e, text, end, cut) : read_code_head(e, text, end, cut);
}

bool starts_nothing(const unsigned char* text, const unsigned char* end) {
    return start_at(text, end, false) == Start::NONE && !is_note(text, end);
}

void read_more(Engine& e, const unsigned char* from, const unsigned char* to) {
    if (from == to) return;
    if (!e.nonblank) {
        for (const unsigned char* at = from; at < to; ++at) {
            if (!is_xblank(*at)) {
                e.nonblank = true;
                break;
            }
        }
    }
    switch (e.kind) {
    case Kind::DUMP: (void)read_c(e, from, to); return;
    case Kind::COMMENT: read_comment_text(e, from, to); return;
    case Kind::CODE: read_code(e, from, to, from, false); return;
    default: return;
    }
}

Count end_line(Engine& e) {
    if (e.kind == Kind::CODE || e.kind == Kind::DUMP) {
        // What a line's last byte left undecided.
        if (e.mode == X_SLASH || e.mode == X_AMPERSAND) lone_byte_is_code(e, e.mode == X_SLASH ? '/' : '&');
        if (e.mode == C_SLASH) e.code = true;
        if (e.matched == INLINE_LENGTH) e.inline_pending = true;
    }
    const Count count = !e.nonblank ? Count::BLANK : e.code ? Count::PROGRAM : Count::COMMENT;
    switch (e.kind) {
    case Kind::BLANK: return end_blank_line(e);
    case Kind::BODY: return e.nonblank ? Count::PROGRAM : Count::BLANK; // printed, so program
    case Kind::DUMP: return end_dump_line(e, count);
    case Kind::COMMENT: return end_comment_line(e);
    case Kind::CODE: break;
    }
    return end_code_line(e, count);
}

} // namespace xbase
