// prgtally -x: the lines of an xBase program that hold no code are comment
// lines, whatever comment form they use, and lines of blanks alone are
// counted apart. One pass, a line at a time, in constant memory.
#include "prgtally_core.h"
#include "xbase_lines.h"

namespace {

using namespace xbase;

enum class Block : std::uint8_t { NONE, TEXT, DUMP, C_TEXT };

// What the line in hand is, as far as its first non-blank byte tells.
enum class Kind : std::uint8_t {
    BLANK,   // nothing but blanks so far
    LEXED,   // code or comments, told by the comment scan
    COMMENT, // a '*' or NOTE line, a comment whatever follows
    BODY,    // a line of a TEXT body or of C text: a program line
};

struct Tally {
    bool refused; // never set: a tally writes nothing
    LineTally counts;
    // What one line hands to the next.
    bool continuation;
    Block block;
    CText c_text;
    bool inline_pending;
    CommentScan comments; // xBase comments, /* */ carrying across lines
    CommentScan c_comments; // C comments in a dump
    // The line in hand.
    Kind kind;
    bool continuation_line;
    bool in_c;
    LineHead head;
    TailScan tail;
    InlineWord inline_word;
};

void begin_line(Tally& t) {
    t.kind = Kind::BLANK;
    t.continuation_line = t.continuation;
    t.in_c = t.block == Block::C_TEXT;
    t.head.length = 0;
    t.head.overflowed = false;
    t.head.complete = false;
    t.tail = TAIL_START;
    t.inline_word = INLINE_WORD_START;
    start_line(t.comments);
    start_line(t.c_comments);
}

void look_at_code(Tally& t, unsigned char byte) {
    if (t.in_c) {
        feed(t.c_text, byte);
        if (t.c_text.depth == 0) {
            t.in_c = false;
            if (t.block == Block::C_TEXT) t.block = Block::NONE;
            t.tail = TAIL_START;
            t.inline_word = INLINE_WORD_START;
        }
        return;
    }
    feed(t.tail, byte);
    feed(t.inline_word, byte);
    if (t.inline_word.found && byte == '{') {
        t.in_c = true;
        t.c_text = C_TEXT_OPENED;
        t.inline_pending = false;
    }
}

void first_non_blank(Tally& t, unsigned char byte) {
    switch (t.block) {
    case Block::TEXT:
    case Block::C_TEXT: t.kind = Kind::BODY; return;
    case Block::DUMP: t.kind = Kind::LEXED; return;
    case Block::NONE: break;
    }
    if (t.inline_pending && t.continuation_line && byte == '{') {
        t.kind = Kind::BODY;
        t.in_c = true;
        t.c_text = C_TEXT_OPENED;
        t.inline_pending = false;
        return;
    }
    t.inline_pending = false;
    // Within a /* */ comment even a '*' line is told by the scan.
    const bool star = byte == '*' && !t.continuation_line && !t.comments.in_block;
    t.kind = star ? Kind::COMMENT : Kind::LEXED;
}

void take_byte(Tally& t, unsigned char byte) {
    if (t.kind == Kind::BLANK) {
        if (is_blank(byte)) return;
        first_non_blank(t, byte);
    }
    add_to_head(t.head, byte);
    switch (t.block) {
    case Block::TEXT: feed(t.tail, byte); return;
    case Block::DUMP: feed(t.c_comments, byte, true); return;
    case Block::C_TEXT: look_at_code(t, byte); return;
    case Block::NONE: break;
    }
    if (t.kind == Kind::LEXED && !t.in_c) feed(t.comments, byte, false);
    if (t.kind == Kind::COMMENT) {
        feed(t.tail, byte);
    } else {
        look_at_code(t, byte);
    }
}

// A word that may start a TEXT block or a dump, or a NOTE line, outside any
// block.
bool may_start_something(unsigned char byte) {
    switch (byte) {
    case 'T': case 't': case 'N': case 'n': case '#': return true;
    default: return false;
    }
}

// The usual line, when all of it is held: code with no ';', no HB_INLINE,
// nothing a comment or string could hide, and no word that starts a block;
// a '*' line with no ';'; or a blank line. None says anything to the line
// after it.
const unsigned char* take_line_quickly(Tally& t, const unsigned char* from, const unsigned char* to) {
    if (t.block != Block::NONE || t.continuation || t.inline_pending || t.comments.in_block) return from;
    const unsigned char* const first = skip_blanks(from, to);
    if (first == to) return from;
    const unsigned char* end;
    if (*first == '*') {
        end = find_any<';', '\n'>(first, to);
        if (end == to || *end != '\n') return from;
        ++t.counts.comment_lines;
    } else if (*first == '\n' || (*first == '\r' && to - first > 1 && first[1] == '\n')) {
        end = first + (*first == '\r' ? 1 : 0);
        ++t.counts.blank_lines;
    } else {
        if (may_start_something(*first) || *first == '\r') return from;
        end = find_with_word_starts<';', '\n', '/', '&', '"', '\'', '['>(first, to, false);
        if (end == to || *end != '\n') return from;
    }
    ++t.counts.total_lines;
    return end + 1;
}

// Inside a string only its closing byte, a ';' for the tail, a word that
// may be HB_INLINE and the line end matter.
const unsigned char* find_string_end(unsigned char closing, const unsigned char* from, const unsigned char* to,
                                     bool after_name) {
    switch (closing) {
    case '"': return find_with_word_starts<';', '\r', '\n', '"'>(from, to, after_name);
    case '\'': return find_with_word_starts<';', '\r', '\n', '\''>(from, to, after_name);
    default: return find_with_word_starts<';', '\r', '\n', ']'>(from, to, after_name);
    }
}

// Most bytes change nothing but whether the line held code and the head: a
// run of them is taken in one step, and the rest byte by byte, up to the
// first CR or LF.
const unsigned char* take_bytes(Tally& t, const unsigned char* from, const unsigned char* to) {
    while (from < to) {
        const unsigned char* stop = from;
        if (t.kind == Kind::BLANK) {
            stop = skip_blanks(from, to);
            // The usual first byte of a line, which starts nothing.
            if (stop < to && t.block == Block::NONE && !t.inline_pending && !t.continuation_line &&
                !t.comments.in_block && *stop != '*' && *stop != '\r' && *stop != '\n') {
                t.kind = Kind::LEXED;
                from = stop;
                continue;
            }
        } else if (t.in_c) {
            stop = skip_c_text(t.c_text, from, find_any<'\r', '\n'>(from, to));
        } else if (only_a_semicolon_matters(t.tail)) {
            switch (t.block) {
            case Block::TEXT:
                stop = find_any<';', '\r', '\n'>(from, to);
                add_to_head(t.head, from, stop);
                break;
            case Block::NONE:
                if (t.kind == Kind::COMMENT) {
                    stop = find_any<';', '\r', '\n'>(from, to);
                } else if (t.kind == Kind::LEXED && t.inline_word.matched == 0 && !t.inline_word.found) {
                    if (at_plain_code(t.comments)) {
                        stop = find_with_word_starts<';', '\r', '\n', '/', '&', '"', '\'', '['>(from, to,
                                                                                      t.inline_word.after_name);
                        feed_plain_code(t.comments, from, stop);
                    } else if (at_plain_comment(t.comments)) {
                        stop = find_with_word_starts<';', '\r', '\n', '*'>(from, to, t.inline_word.after_name);
                    } else if (const unsigned char closing = string_closing(t.comments); closing != 0) {
                        stop = find_string_end(closing, from, to, t.inline_word.after_name);
                    } else if (at_line_comment(t.comments)) {
                        stop = find_with_word_starts<';', '\r', '\n'>(from, to, t.inline_word.after_name);
                    }
                    add_to_head(t.head, from, stop);
                    if (stop > from) t.inline_word.after_name = is_name_byte(stop[-1]);
                }
                break;
            default: break;
            }
        }
        if (stop == from) {
            if (*from == '\r' || *from == '\n') return from;
            take_byte(t, *stop++);
        }
        from = stop;
    }
    return from;
}

void end_line(Tally& t, bool line_feed, bool) {
    t.head.complete = !t.head.overflowed;
    if (t.inline_word.matched != 0) feed(t.inline_word, ' '); // the line end ends a word
    bool comment = false;
    bool continues = false;
    switch (t.block) {
    case Block::TEXT:
        if (ends_text_block(t.head)) {
            t.block = Block::NONE;
            continues = ends_in_continuation(t.tail);
        }
        break;
    case Block::DUMP:
        end_line(t.c_comments);
        comment = !t.c_comments.code;
        if (ends_dump(t.head)) t.block = Block::NONE;
        break;
    case Block::C_TEXT:
        if (t.in_c) end_line(t.c_text);
        break;
    case Block::NONE:
        end_line(t.comments);
        if (t.in_c) {
            end_line(t.c_text);
            t.block = Block::C_TEXT;
            break;
        }
        continues = ends_in_continuation(t.tail);
        comment = t.kind == Kind::COMMENT || (t.kind == Kind::LEXED && !t.comments.code);
        if (t.head.wanted && t.kind == Kind::LEXED) {
            comment = comment || (!t.continuation_line && is_note(t.head));
            if (!t.continuation_line && starts_text_block(t.head)) {
                t.block = Block::TEXT;
            } else if (starts_dump(t.head)) {
                t.block = Block::DUMP;
            }
        }
        t.inline_pending = t.inline_word.found && continues;
        break;
    }
    if (t.kind == Kind::BLANK) {
        continues = false;
        t.inline_pending = false;
    }
    t.continuation = continues;
    // A last line without LF is counted in none of the counts.
    if (!line_feed) return;
    ++t.counts.total_lines;
    if (t.kind == Kind::BLANK) {
        ++t.counts.blank_lines;
    } else if (comment && t.kind != Kind::BODY) {
        ++t.counts.comment_lines;
    }
}

} // namespace

LineTally tally_xbase_lines(ByteStream input) {
    static Tally tally;
    tally = Tally{};
    ByteReader in = begin_reading(input);
    read_lines(in, tally);
    end_reading(in);
    return tally.counts;
}
