// The rules, each in a function of its own: comment lines and their
// continuation, the reading of code (strings, comments, continuation,
// statement starts, HB_INLINE), the reading of C text, and what a line
// leaves to the next.
#include "xbase_lines.h"
#include "xbase_words.h"

#include <cstring>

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
// blank is code. Returns where the braces balance, with the reading back in
// xBase code, or to.
const unsigned char* read_c(Engine& e, const unsigned char* p, const unsigned char* to) {
    const bool counting = e.kind == Kind::CODE;
    while (p < to) {
        switch (e.mode) {
        case C_CODE: {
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
            p = stop + 1;
            if (byte == '/') {
                e.mode = C_SLASH;
                continue;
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
                return p;
            }
            continue;
        }
        case C_SLASH:
            if (*p == '/') {
                e.mode = C_LINE_COMMENT;
                ++p;
            } else if (*p == '*') {
                e.mode = C_COMMENT;
                ++p;
            } else {
                e.code = true;
                e.mode = C_CODE;
            }
            continue;
        case C_STRING:
        case C_CHARACTER: {
            const unsigned char* const stop =
                e.mode == C_STRING ? find_any<'"', '\\'>(p, to) : find_any<'\'', '\\'>(p, to);
            if (stop == to) return to;
            p = stop + 1;
            if (*stop == '\\') e.mode = e.mode == C_STRING ? C_STRING_ESCAPE : C_CHARACTER_ESCAPE;
            else e.mode = C_CODE;
            continue;
        }
        case C_STRING_ESCAPE: ++p; e.mode = C_STRING; continue;
        case C_CHARACTER_ESCAPE: ++p; e.mode = C_CHARACTER; continue;
        case C_COMMENT: {
            const unsigned char* const star = find_any<'*'>(p, to);
            if (star == to) return to;
            p = star + 1;
            e.mode = C_COMMENT_STAR;
            continue;
        }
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
constexpr char INLINE_WORD[] = "HB_INLINE";
constexpr std::uint8_t INLINE_LENGTH = sizeof INLINE_WORD - 1;

// A lone '/' or '&' is code.
void lone_byte_is_code(Engine& e, unsigned char byte) {
    e.code = true;
    e.statement = false;
    e.clear = false;
    e.previous = byte;
}

// A // or && comment runs to the end of the line, and leaves a ';' before
// it clear.
void line_comment(Engine& e) { e.mode = X_LINE_COMMENT; }

// Reads code: strings ("...", '...', and [...] where no name, ')' or ']'
// stands before the '['), /* */ comments, which carry to the next line,
// // and && comments; a ';' with only blanks and comments after it
// continues the line; at the start of a statement (the start of the line,
// after a ';' and after closed comments) within held_end, a start of a
// block; the word HB_INLINE, whose C text begins at the next '{'.
void read_code(Engine& e, const unsigned char* p, const unsigned char* to, const unsigned char* held_end, bool cut) {
    while (p < to) {
        if (e.mode >= C_CODE) {
            p = read_c(e, p, to);
            continue;
        }
        switch (e.mode) {
        case X_COMMENT: {
            const unsigned char* const star = find_any<'*'>(p, to);
            if (star == to) return;
            e.mode = X_COMMENT_STAR;
            e.last = '*';
            p = star + 1;
            continue;
        }
        case X_COMMENT_STAR:
            e.last = *p;
            if (*p == '/') {
                e.in_comment = false;
                e.mode = X_CODE;
            } else if (*p != '*') {
                e.mode = X_COMMENT;
            }
            ++p;
            continue;
        case X_LINE_COMMENT: return;
        case X_STRING: {
            const auto* const close =
                static_cast<const unsigned char*>(std::memchr(p, e.closing, static_cast<std::size_t>(to - p)));
            if (close == nullptr) return;
            e.mode = X_CODE;
            e.previous = e.closing;
            e.last = e.closing;
            p = close + 1;
            continue;
        }
        case X_SLASH:
        case X_AMPERSAND: {
            const unsigned char opener = e.mode == X_SLASH ? '/' : '&';
            if (*p == opener) {
                line_comment(e);
                e.last = *p++;
            } else if (opener == '/' && *p == '*') {
                e.in_comment = true;
                e.mode = X_COMMENT;
                e.last = *p++;
            } else {
                lone_byte_is_code(e, opener);
                e.mode = X_CODE;
            }
            continue;
        }
        default: break;
        }
        const unsigned char byte = *p;
        if (e.matched != 0) {
            if (e.matched == INLINE_LENGTH) {
                if (!is_name_byte(byte)) e.inline_pending = true;
                e.matched = 0;
            } else if (upper(byte) == static_cast<unsigned char>(INLINE_WORD[e.matched])) {
                ++e.matched;
            } else {
                e.matched = 0;
            }
        }
        ++p;
        if (is_xblank(byte)) {
            e.last = byte;
            continue;
        }
        if (byte == '/' || byte == '&') {
            e.mode = byte == '/' ? X_SLASH : X_AMPERSAND;
            e.last = byte;
            continue;
        }
        e.code = true;
        if (byte == ';') {
            e.clear = true;
            e.statement = true;
            e.previous = byte;
            e.last = byte;
            continue;
        }
        // Only a T or a '#' can begin a start.
        if (e.statement && e.looking && e.start == Start::NONE && p - 1 < held_end &&
            (byte == 'T' || byte == 't' || byte == '#')) {
            e.start = start_at(p - 1, held_end, cut);
        }
        e.statement = false;
        e.clear = false;
        if (byte == '"' || byte == '\'' ||
            (byte == '[' && !is_name_byte(e.previous) && e.previous != ')' && e.previous != ']')) {
            e.closing = byte == '[' ? ']' : byte;
            e.mode = X_STRING;
            e.last = byte;
            continue;
        }
        if (e.looking && e.start == Start::NONE) {
            if (e.matched == 0 && (byte == 'H' || byte == 'h') && !is_name_byte(e.last)) e.matched = 1;
            if (byte == '{' && e.inline_pending) {
                e.inline_pending = false;
                e.depth = 1;
                e.mode = C_CODE;
                e.last = byte;
                continue;
            }
        }
        e.previous = byte;
        e.last = byte;
        if (e.matched != 0) continue;
        // A run of bytes that change nothing but the last bytes seen.
        const unsigned char* stop = p;
        for (;;) {
            stop = find_any<';', '/', '&', '"', '\'', '[', '{', 'H', 'h'>(stop, to);
            if (stop == to || (*stop != 'H' && *stop != 'h') || !is_name_byte(stop > p ? stop[-1] : e.last)) break;
            ++stop;
        }
        if (stop > p) {
            e.last = stop[-1];
            for (const unsigned char* at = stop; at > p; --at) {
                if (!is_xblank(at[-1])) {
                    e.previous = at[-1];
                    break;
                }
            }
            p = stop;
        }
    }
}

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

} // namespace

Writing read_head(Engine& e, const unsigned char* begin, const unsigned char* text, const unsigned char* end, bool cut) {
    begin_reading(e);
    e.nonblank = text < end;
    const bool held = holds_leading_blanks(e);
    if (text == end && !cut) {
        e.kind = Kind::BLANK;
        return held ? Writing::RAW : Writing::BLANK;
    }
    switch (e.block) {
    case Block::DUMP:
        // A dump passes whole, up to and including its end line.
        e.kind = Kind::DUMP;
        e.mode = e.c_state;
        (void)read_c(e, begin, end);
        e.ends_dump = !cut && ends_dump(text, end);
        return Writing::RAW;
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
    // A '*' or NOTE line that continues no code, or a line that begins with
    // && or //, is a comment line, its text read for no code.
    const bool of_code = e.continued == Continued::CODE;
    const bool star = *text == '*' && !of_code && !e.in_comment;
    const bool note = (*text == 'N' || *text == 'n') && !of_code && !e.in_comment && is_note(text, end);
    const bool line_comment = !e.in_comment && end - text >= 2 &&
                              ((text[0] == '/' && text[1] == '/') || (text[0] == '&' && text[1] == '&'));
    if (star || note || line_comment) {
        e.kind = Kind::COMMENT;
        read_comment_text(e, text, end);
        // A '*' line goes only when nothing continues into or out of it and
        // it is held whole and holds nothing that keeps it.
        if (!star || cut || e.continuation || comment_line_continues(e) || keeps_star_line(text, end)) {
            return Writing::TRIMMED;
        }
        return Writing::DROPPED;
    }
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
    Count count = !e.nonblank ? Count::BLANK : e.code ? Count::PROGRAM : Count::COMMENT;
    switch (e.kind) {
    case Kind::BLANK:
        // A blank line ends a continuation, and a TEXT start.
        e.continued = Continued::NO;
        e.inline_pending = false;
        if (e.block == Block::TEXT_START) e.block = Block::TEXT;
        if (e.block == Block::C || e.block == Block::DUMP) e.c_state = c_state_after_line(e.c_state);
        return Count::BLANK;
    case Kind::BODY: return e.nonblank ? Count::PROGRAM : Count::BLANK; // printed, so program
    case Kind::DUMP:
        e.c_state = c_state_after_line(e.mode);
        if (e.ends_dump) {
            e.block = Block::NONE;
            e.c_state = C_CODE;
        }
        return count;
    case Kind::COMMENT: {
        const bool continues = comment_line_continues(e);
        e.continued = continues ? Continued::COMMENT : Continued::NO;
        if (!continues) {
            e.inline_pending = false;
            if (e.block == Block::TEXT_START) e.block = Block::TEXT;
        }
        return Count::COMMENT;
    }
    case Kind::CODE: break;
    }
    const bool in_c = e.mode >= C_CODE;
    const bool continues = !in_c && e.clear && !e.in_comment;
    e.continued = continues ? Continued::CODE : Continued::NO;
    if (!continues) e.inline_pending = false;
    if (in_c) {
        e.c_state = c_state_after_line(e.mode);
        e.block = Block::C;
        return count;
    }
    if (e.block == Block::TEXT_START) {
        if (!continues) e.block = Block::TEXT;
        return count;
    }
    e.block = Block::NONE;
    // A start line that continues takes the lines it continues into the start.
    if (e.start == Start::TEXT) {
        e.block = continues ? Block::TEXT_START : Block::TEXT;
    } else if (e.start == Start::DUMP) {
        e.block = Block::DUMP;
        e.continued = Continued::NO;
        e.c_state = C_CODE;
    }
    if (e.start != Start::NONE) {
        e.in_comment = false;
        e.inline_pending = false;
    }
    return count;
}

} // namespace xbase
