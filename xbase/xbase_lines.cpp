#include "xbase_lines.h"

#include <cstring>

namespace xbase {

namespace {

unsigned char upper(unsigned char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte; }

// The head from place on begins with word, in any letter case, and no name
// byte follows it within the head.
bool word_at(const LineHead& head, std::size_t place, const char* word) {
    std::size_t length = 0;
    for (; word[length] != '\0'; ++length) {
        if (place + length >= head.length || upper(head.bytes[place + length]) != static_cast<unsigned char>(word[length])) {
            return false;
        }
    }
    return place + length >= head.length || !is_name_byte(head.bytes[place + length]);
}

std::size_t skip_blanks(const LineHead& head, std::size_t place) {
    while (place < head.length && is_blank(head.bytes[place])) ++place;
    return place;
}

std::size_t skip_name(const LineHead& head, std::size_t place) {
    while (place < head.length && is_name_byte(head.bytes[place])) ++place;
    return place;
}

// Where the word after "#pragma" begins, or 0 when the head is no pragma.
std::size_t after_pragma(const LineHead& head) {
    if (head.length == 0 || head.bytes[0] != '#') return 0;
    const std::size_t word = skip_blanks(head, 1);
    if (!word_at(head, word, "PRAGMA")) return 0;
    const std::size_t next = skip_blanks(head, word + 6);
    return next > word + 6 ? next : 0;
}

enum class Match { NO, PARTIAL, FULL };

// ENDTEXT or "#pragma __endtext" and then only blanks and at most one ';'.
Match text_end(const LineHead& head) {
    if (!head.wanted) return Match::NO;
    std::size_t place = 0;
    if (const std::size_t pragma = after_pragma(head); pragma != 0) {
        if (!word_at(head, pragma, "__ENDTEXT")) return Match::NO;
        place = pragma + 9;
    } else {
        const char* word = "ENDTEXT";
        for (; word[place] != '\0'; ++place) {
            if (place == head.length) return head.complete ? Match::NO : Match::PARTIAL;
            if (upper(head.bytes[place]) != static_cast<unsigned char>(word[place])) return Match::NO;
        }
    }
    bool semicolon = false;
    for (; place < head.length; ++place) {
        const unsigned char byte = head.bytes[place];
        if (byte == ';' && !semicolon) {
            semicolon = true;
        } else if (!is_blank(byte)) {
            return Match::NO;
        }
    }
    return head.complete ? Match::FULL : head.overflowed ? Match::NO : Match::PARTIAL;
}

} // namespace

void feed_slowly(TailScan& scan, unsigned char byte) {
    std::uint8_t next = scan.states & TAIL_LINE_COMMENT;
    if (scan.states & TAIL_CLEAR) {
        if (is_blank(byte)) next |= TAIL_CLEAR;
        if (byte == '/') next |= TAIL_SLASH;
        if (byte == '&') next |= TAIL_AMPERSAND;
    }
    if (scan.states & TAIL_SLASH) {
        if (byte == '/') next |= TAIL_LINE_COMMENT;
        if (byte == '*') next |= TAIL_IN_COMMENT;
    }
    if ((scan.states & TAIL_AMPERSAND) && byte == '&') next |= TAIL_LINE_COMMENT;
    if (scan.states & (TAIL_IN_COMMENT | TAIL_COMMENT_STAR)) {
        if (byte == '*') {
            next |= TAIL_COMMENT_STAR;
        } else if (byte == '/' && (scan.states & TAIL_COMMENT_STAR)) {
            next |= TAIL_CLEAR;
            if (scan.states & TAIL_IN_COMMENT) next |= TAIL_IN_COMMENT;
        } else {
            next |= TAIL_IN_COMMENT;
        }
    }
    // Every ';' starts a text of its own after it.
    if (byte == ';') next |= TAIL_CLEAR;
    scan.states = next;
}


void add_run_to_head(LineHead& head, const unsigned char* from, const unsigned char* to) {
    const auto count = static_cast<std::size_t>(to - from);
    const std::size_t room = HEAD_SIZE - head.length;
    std::memcpy(head.bytes + head.length, from, count < room ? count : room);
    head.length += count < room ? count : room;
    if (count > room) head.overflowed = true;
}

bool starts_text_block(const LineHead& head) {
    if (!head.wanted) return false;
    if (const std::size_t pragma = after_pragma(head); pragma != 0) {
        return word_at(head, pragma, "__TEXT") || word_at(head, pragma, "__STREAM") || word_at(head, pragma, "__CSTREAM");
    }
    if (!word_at(head, 0, "TEXT")) return false;
    // A head cut short before the word after TEXT is known counts as a start.
    const std::size_t next = skip_blanks(head, 4);
    if (next == head.length) return true;
    const unsigned char byte = head.bytes[next];
    if (byte == ';') return true;
    if (byte == '&' || byte == '/') {
        return next + 1 == head.length ? !head.complete : head.bytes[next + 1] == byte;
    }
    if (!is_name_byte(byte)) return false;
    if (word_at(head, next, "TO") || word_at(head, next, "INTO")) return true;
    const std::size_t after = skip_blanks(head, skip_name(head, next));
    if (after == head.length) return !head.complete;
    return head.bytes[after] == ',';
}

bool ends_text_block(const LineHead& head) { return text_end(head) == Match::FULL; }

bool may_end_text_block(const LineHead& head) { return text_end(head) != Match::NO; }

bool starts_dump(const LineHead& head) {
    if (!head.wanted) return false;
    const std::size_t word = after_pragma(head);
    if (word == 0) return false;
    const char* full = "BEGINDUMP";
    const std::size_t end = skip_name(head, word);
    if (end - word < 4 || end - word > 9) return false;
    for (std::size_t place = word; place < end; ++place) {
        if (upper(head.bytes[place]) != static_cast<unsigned char>(full[place - word])) return false;
    }
    return true;
}

bool ends_dump(const LineHead& head) {
    if (!head.wanted) return false;
    const std::size_t word = after_pragma(head);
    return word != 0 && word_at(head, word, "ENDDUMP");
}

bool is_note(const LineHead& head) { return head.wanted && word_at(head, 0, "NOTE"); }

bool starts_with_line_comment(const LineHead& head) {
    return head.wanted && head.length >= 2 && ((head.bytes[0] == '&' && head.bytes[1] == '&') || (head.bytes[0] == '/' && head.bytes[1] == '/'));
}

void feed(InlineWord& word, unsigned char byte) {
    static constexpr char LETTERS[] = "HB_INLINE";
    constexpr std::uint8_t ALL = sizeof LETTERS - 1;
    if (word.found) return;
    if (word.matched == ALL) {
        if (!is_name_byte(byte)) {
            word.found = true;
            return;
        }
        word.matched = 0;
    }
    const unsigned char letter = upper(byte);
    if (word.matched > 0 && letter == static_cast<unsigned char>(LETTERS[word.matched])) {
        ++word.matched;
    } else {
        word.matched = !word.after_name && letter == 'H' ? 1 : 0;
    }
    word.after_name = is_name_byte(byte);
}

namespace {

enum : std::uint8_t {
    C_CODE,
    C_SLASH,
    C_STRING,
    C_STRING_ESCAPE,
    C_CHARACTER,
    C_CHARACTER_ESCAPE,
    C_LINE_COMMENT,
    C_BLOCK_COMMENT,
    C_BLOCK_STAR,
};

} // namespace

void feed(CText& text, unsigned char byte) {
    switch (text.state) {
    case C_SLASH:
        if (byte == '/') {
            text.state = C_LINE_COMMENT;
            return;
        }
        if (byte == '*') {
            text.state = C_BLOCK_COMMENT;
            return;
        }
        text.state = C_CODE;
        break;
    case C_STRING: text.state = byte == '\\' ? C_STRING_ESCAPE : byte == '"' ? C_CODE : C_STRING; return;
    case C_STRING_ESCAPE: text.state = C_STRING; return;
    case C_CHARACTER: text.state = byte == '\\' ? C_CHARACTER_ESCAPE : byte == '\'' ? C_CODE : C_CHARACTER; return;
    case C_CHARACTER_ESCAPE: text.state = C_CHARACTER; return;
    case C_LINE_COMMENT: return;
    case C_BLOCK_COMMENT: text.state = byte == '*' ? C_BLOCK_STAR : C_BLOCK_COMMENT; return;
    case C_BLOCK_STAR: text.state = byte == '/' ? C_CODE : byte == '*' ? C_BLOCK_STAR : C_BLOCK_COMMENT; return;
    default: break;
    }
    switch (byte) {
    case '{': ++text.depth; break;
    case '}': --text.depth; break;
    case '"': text.state = C_STRING; break;
    case '\'': text.state = C_CHARACTER; break;
    case '/': text.state = C_SLASH; break;
    default: break;
    }
}

const unsigned char* skip_c_text(const CText& text, const unsigned char* from, const unsigned char* to) {
    switch (text.state) {
    case C_CODE: return find_any<'{', '}', '"', '\'', '/'>(from, to);
    case C_STRING: return find_any<'"', '\\'>(from, to);
    case C_CHARACTER: return find_any<'\'', '\\'>(from, to);
    case C_BLOCK_COMMENT: return find_any<'*'>(from, to);
    case C_LINE_COMMENT: return to;
    default: return from;
    }
}

void end_line(CText& text) {
    // A backslash at the end of a line carries a string on to the next.
    if (text.state == C_STRING_ESCAPE) {
        text.state = C_STRING;
    } else if (text.state == C_CHARACTER_ESCAPE) {
        text.state = C_CHARACTER;
    } else if (text.state != C_BLOCK_COMMENT && text.state != C_BLOCK_STAR) {
        text.state = C_CODE;
    }
}

namespace {

// The string that the byte opens, or 0. A '[' opens a string only where no
// name or closing bracket stands before it, which would make it a subscript.
unsigned char string_end(const CommentScan& scan, unsigned char byte, bool c_text) {
    if (byte == '"' || byte == '\'') return byte;
    if (byte == '[' && !c_text && !is_name_byte(scan.previous) && scan.previous != ')' && scan.previous != ']') return ']';
    return 0;
}

} // namespace

void start_line(CommentScan& scan) {
    scan.state = SCAN_CODE;
    scan.previous = ' ';
    scan.code = false;
}

void feed(CommentScan& scan, unsigned char byte, bool c_text) {
    if (scan.in_block) {
        if (scan.state == SCAN_BLOCK_STAR && byte == '/') {
            scan.in_block = false;
            scan.state = SCAN_CODE;
        } else {
            scan.state = byte == '*' ? SCAN_BLOCK_STAR : SCAN_CODE;
        }
        return;
    }
    switch (scan.state) {
    case SCAN_LINE_COMMENT: return;
    case SCAN_STRING:
        if (c_text && byte == '\\') {
            scan.state = SCAN_STRING_ESCAPE;
        } else if (byte == scan.closing) {
            scan.state = SCAN_CODE;
        }
        return;
    case SCAN_STRING_ESCAPE: scan.state = SCAN_STRING; return;
    case SCAN_SLASH:
        if (byte == '/') {
            scan.state = SCAN_LINE_COMMENT;
            return;
        }
        if (byte == '*') {
            scan.in_block = true;
            scan.state = SCAN_CODE;
            return;
        }
        scan.code = true;
        scan.previous = '/';
        scan.state = SCAN_CODE;
        break;
    case SCAN_AMPERSAND:
        if (byte == '&') {
            scan.state = SCAN_LINE_COMMENT;
            return;
        }
        scan.code = true;
        scan.previous = '&';
        scan.state = SCAN_CODE;
        break;
    default: break;
    }
    if (is_blank(byte)) return;
    if (byte == '/') {
        scan.state = SCAN_SLASH;
        return;
    }
    if (byte == '&' && !c_text) {
        scan.state = SCAN_AMPERSAND;
        return;
    }
    scan.code = true;
    if (const unsigned char end = string_end(scan, byte, c_text); end != 0) {
        scan.closing = end;
        scan.state = SCAN_STRING;
        return;
    }
    scan.previous = byte;
}

void end_line(CommentScan& scan) {
    if (scan.state == SCAN_SLASH || scan.state == SCAN_AMPERSAND) scan.code = true;
    scan.state = SCAN_CODE;
}

} // namespace xbase
