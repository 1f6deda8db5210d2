// prgtrim -x: trimming that keeps an xBase program's meaning. One pass,
// a line at a time, in constant memory: a line is written as it is read,
// except a '*' line, which is held until its end says whether it goes, and
// a line of a TEXT body that may end the body. What is held is bounded; a
// line too long to hold is kept.
#include "prgtrim_core.h"
#include "xbase_lines.h"

#include <cstring>

namespace {

using namespace xbase;

constexpr unsigned char LF = '\n';
constexpr unsigned char CR = '\r';
constexpr std::size_t HOLD_SIZE = 2048;

// What the lines stand in.
enum class Block : std::uint8_t { NONE, TEXT, DUMP, C_TEXT };

// How the line in hand is written.
enum class Way : std::uint8_t {
    LEADING,   // among its leading blanks, which are not written yet
    CODE,      // written from its first non-blank byte
    STAR,      // a '*' line, held until its end
    KEPT_STAR, // a '*' line too long to hold, or one that was let go
    TEXT_HELD, // a line of a TEXT body that may end it, held with its blanks
    RAW,       // written as it stands
};

struct Trimmer {
    ByteWriter* out;
    bool refused; // the output refused bytes: nothing more is written
    // What one line hands to the next.
    bool continuation; // the line before ended in a continuation
    Block block;
    CText c_text;        // the C text of HB_INLINE, while block is C_TEXT or in_c
    bool inline_pending; // HB_INLINE ended the line before, with its '{' still to come
    // The line in hand.
    Way way;
    bool continuation_line;
    bool in_c; // its bytes from here on are C text
    std::size_t blanks;
    unsigned char first_blank;
    LineHead head;
    TailScan tail;
    InlineWord inline_word;
    unsigned char previous; // of a '*' line: for "*/"
    bool star_slash;
    bool nul;
    std::size_t held;
    std::size_t held_blanks;
    unsigned char hold[HOLD_SIZE];
};

void write(Trimmer& t, const unsigned char* from, const unsigned char* to) {
    if (!t.refused && write_bytes(*t.out, from, to) < 0) t.refused = true;
}

void write(Trimmer& t, unsigned char byte) {
    if (!t.refused && write_byte(*t.out, byte) < 0) t.refused = true;
}

void write_line_end(Trimmer& t, bool line_feed, bool carriage_return) {
    if (carriage_return) write(t, CR);
    if (line_feed) write(t, LF);
}

void release_hold(Trimmer& t, std::size_t from) {
    write(t, t.hold + from, t.hold + t.held);
    t.held = 0;
    t.held_blanks = 0;
}

// Holds a byte; false when there is no room, and nothing is held then.
bool hold(Trimmer& t, unsigned char byte) {
    if (t.held == HOLD_SIZE) return false;
    t.hold[t.held++] = byte;
    return true;
}

void begin_line(Trimmer& t) {
    t.way = t.block == Block::DUMP || t.block == Block::C_TEXT ? Way::RAW : Way::LEADING;
    t.continuation_line = t.continuation;
    t.in_c = t.block == Block::C_TEXT;
    t.blanks = 0;
    t.head.length = 0;
    t.head.overflowed = false;
    t.head.complete = false;
    t.tail = TAIL_START;
    t.inline_word = INLINE_WORD_START;
    t.star_slash = false;
    t.nul = false;
    t.held = 0;
    t.held_blanks = 0;
}

void open_c_text(Trimmer& t) {
    t.in_c = true;
    t.c_text = C_TEXT_OPENED;
    t.inline_pending = false;
}

// A byte of a line that is written, looked at for what it says about the
// lines after it: its head, its continuation, HB_INLINE and its C text.
void look_at_code(Trimmer& t, unsigned char byte) {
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
    add_to_head(t.head, byte);
    feed(t.tail, byte);
    feed(t.inline_word, byte);
    if (t.inline_word.found && byte == '{') open_c_text(t);
}

void look_at_star(Trimmer& t, unsigned char byte) {
    feed(t.tail, byte);
    if (t.previous == '*' && byte == '/') t.star_slash = true;
    if (byte == 0) t.nul = true;
    t.previous = byte;
}

void first_non_blank(Trimmer& t, unsigned char byte) {
    if (t.block == Block::TEXT) {
        add_to_head(t.head, byte);
        feed(t.tail, byte);
        if (may_end_text_block(t.head) && hold(t, byte)) {
            t.way = Way::TEXT_HELD;
            return;
        }
        release_hold(t, 0);
        write(t, byte);
        t.way = Way::RAW;
        return;
    }
    // A continuation line keeps one blank, as the preprocessor does.
    if (t.continuation_line && t.blanks > 0) write(t, t.first_blank);
    if (byte == '*' && !t.continuation_line) {
        t.way = Way::STAR;
        t.previous = 0;
        (void)hold(t, byte);
        look_at_star(t, byte);
        return;
    }
    t.way = Way::CODE;
    write(t, byte);
    if (t.inline_pending && t.continuation_line && byte == '{') {
        open_c_text(t);
        return;
    }
    t.inline_pending = false;
    look_at_code(t, byte);
}

void take_byte(Trimmer& t, unsigned char byte) {
    switch (t.way) {
    case Way::LEADING:
        if (!is_blank(byte)) {
            first_non_blank(t, byte);
        } else if (t.block != Block::TEXT) {
            if (t.blanks++ == 0) t.first_blank = byte;
        } else if (hold(t, byte)) {
            ++t.held_blanks;
        } else {
            // Blanks beyond what can be held make a line of the body.
            release_hold(t, 0);
            write(t, byte);
            t.way = Way::RAW;
        }
        return;
    case Way::CODE:
        write(t, byte);
        look_at_code(t, byte);
        return;
    case Way::STAR:
        look_at_star(t, byte);
        if (hold(t, byte)) return;
        release_hold(t, 0);
        write(t, byte);
        t.way = Way::KEPT_STAR;
        return;
    case Way::KEPT_STAR:
        write(t, byte);
        feed(t.tail, byte);
        return;
    case Way::TEXT_HELD:
        add_to_head(t.head, byte);
        feed(t.tail, byte);
        if (may_end_text_block(t.head) && hold(t, byte)) return;
        release_hold(t, 0);
        write(t, byte);
        t.way = Way::RAW;
        return;
    case Way::RAW:
        write(t, byte);
        if (t.in_c) {
            look_at_code(t, byte);
        } else {
            // The head of a line begins after its blanks.
            if (t.head.length > 0 || !is_blank(byte)) add_to_head(t.head, byte);
            feed(t.tail, byte);
        }
        return;
    }
}

// The usual line, when all of it is held: code with no ';' and no HB_INLINE
// and no word that starts a block, written from its first non-blank byte;
// or a '*' line with nothing that keeps it, of which its line end stays.
// Either says nothing to the line after it.
const unsigned char* take_line_quickly(Trimmer& t, const unsigned char* from, const unsigned char* to) {
    if (t.block != Block::NONE || t.continuation || t.inline_pending) return from;
    const unsigned char* const first = skip_blanks(from, to);
    if (first == to) return from;
    if (*first == '*') {
        const unsigned char* const end = find_any<';', '/', '\0', '\n'>(first, to);
        if (end == to || *end != '\n') return from;
        write(t, end[-1] == '\r' && end - 1 > first ? end - 1 : end, end + 1);
        return end + 1;
    }
    if (begins_a_head_word(*first) || *first == '\r' || *first == '\n') return from;
    const unsigned char* const end = find_with_word_starts<';', '\n'>(first, to, false);
    if (end == to || *end != '\n') return from;
    write(t, first, end + 1);
    return end + 1;
}

// Most bytes change nothing but the output and the head: a run of them is
// taken in one step, and the rest byte by byte, up to the first CR or LF.
const unsigned char* take_bytes(Trimmer& t, const unsigned char* from, const unsigned char* to) {
    while (from < to) {
        const unsigned char* stop = from;
        switch (t.way) {
        case Way::LEADING:
            if (t.block == Block::TEXT) break;
            stop = skip_blanks(from, to);
            if (stop > from && t.blanks == 0) t.first_blank = *from;
            t.blanks += static_cast<std::size_t>(stop - from);
            break;
        case Way::CODE:
            if (t.in_c) {
                stop = skip_c_text(t.c_text, from, find_any<'\r', '\n'>(from, to));
                write(t, from, stop);
            } else if (only_a_semicolon_matters(t.tail) && t.inline_word.matched == 0 && !t.inline_word.found) {
                stop = find_with_word_starts<';', '\r', '\n'>(from, to, t.inline_word.after_name);
                write(t, from, stop);
                add_to_head(t.head, from, stop);
                if (stop > from) t.inline_word.after_name = is_name_byte(stop[-1]);
            }
            break;
        case Way::STAR:
            if (only_a_semicolon_matters(t.tail)) {
                stop = find_any<';', '/', '\0', '\r', '\n'>(from, to);
                if (static_cast<std::size_t>(stop - from) > HOLD_SIZE - t.held) stop = from + (HOLD_SIZE - t.held);
                std::memcpy(t.hold + t.held, from, static_cast<std::size_t>(stop - from));
                t.held += static_cast<std::size_t>(stop - from);
                if (stop > from) t.previous = stop[-1];
            }
            break;
        case Way::RAW:
            if (t.in_c) {
                stop = skip_c_text(t.c_text, from, find_any<'\r', '\n'>(from, to));
                write(t, from, stop);
            } else if (t.block == Block::TEXT || t.block == Block::DUMP) {
                // Only the head matters, for the line that ends the block.
                stop = find_any<'\r', '\n'>(from, to);
                write(t, from, stop);
                add_to_head(t.head, t.head.length > 0 ? from : skip_blanks(from, stop), stop);
            }
            break;
        default: break;
        }
        if (stop == from) {
            if (*from == '\r' || *from == '\n') return from;
            take_byte(t, *stop++);
        }
        from = stop;
    }
    return from;
}

void end_line(Trimmer& t, bool line_feed, bool carriage_return) {
    t.head.complete = !t.head.overflowed;
    bool continues = false;
    switch (t.way) {
    case Way::LEADING:
        // A blank line keeps its line end alone (in a TEXT body, its blanks
        // too), and ends a continuation.
        if (t.block == Block::TEXT) release_hold(t, 0);
        t.inline_pending = false;
        break;
    case Way::STAR:
        continues = ends_in_continuation(t.tail);
        // The line goes, its line end stays: later lines keep their numbers.
        if (continues || t.star_slash || t.nul) release_hold(t, 0);
        break;
    case Way::KEPT_STAR: continues = ends_in_continuation(t.tail); break;
    case Way::TEXT_HELD:
        if (ends_text_block(t.head)) {
            release_hold(t, t.held_blanks);
            t.block = Block::NONE;
            continues = ends_in_continuation(t.tail);
        } else {
            release_hold(t, 0);
        }
        break;
    case Way::CODE:
    case Way::RAW:
        if (t.in_c) {
            end_line(t.c_text);
            t.block = Block::C_TEXT;
            break;
        }
        if (t.block == Block::DUMP) {
            if (ends_dump(t.head)) t.block = Block::NONE;
            break;
        }
        if (t.block == Block::TEXT) {
            if (ends_text_block(t.head)) t.block = Block::NONE;
            break;
        }
        continues = ends_in_continuation(t.tail);
        if (t.head.wanted && t.way == Way::CODE) {
            if (!t.continuation_line && starts_text_block(t.head)) {
                t.block = Block::TEXT;
            } else if (starts_dump(t.head)) {
                t.block = Block::DUMP;
            }
        }
        if (t.inline_word.matched != 0) feed(t.inline_word, ' '); // the line end ends a word
        t.inline_pending = t.inline_word.found && continues;
        break;
    }
    write_line_end(t, line_feed, carriage_return);
    t.continuation = continues;
}

void strip(ByteReader& in, ByteWriter& out) {
    static Trimmer trimmer;
    trimmer = Trimmer{};
    trimmer.out = &out;
    read_lines(in, trimmer);
}

} // namespace

void strip_xbase(ByteStream input, ByteStream output) {
    ByteReader in = begin_reading(input);
    ByteWriter out = begin_writing(output);
    strip(in, out);
    end_reading(in);
    end_writing(out);
}
