// Each line is cut from the input whole, told apart by what the lines before
// it left open (a continuation, a /* */ comment, a TEXT block, a dump, the C
// text of HB_INLINE), and read from left to right with free look-ahead.
#include "xbase_model.h"

#include <algorithm>
#include <string>
#include <vector>

namespace model {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool name_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// s from at on spells word, in any letter case.
bool spells(const std::string& s, std::size_t at, const std::string& word) {
    if (at + word.size() > s.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (upper(s[at + i]) != word[i]) return false;
    }
    return true;
}

// The whole word at at is word: spelled, and no name byte after it.
bool word(const std::string& s, std::size_t at, const std::string& w) {
    return spells(s, at, w) && (at + w.size() == s.size() || !name_byte(s[at + w.size()]));
}

std::size_t skip_blanks(const std::string& s, std::size_t at) {
    while (at < s.size() && blank(s[at])) ++at;
    return at;
}

std::size_t skip_name(const std::string& s, std::size_t at) {
    while (at < s.size() && name_byte(s[at])) ++at;
    return at;
}

// Blanks, closed /* */ comments, and then at most one // or && comment, up
// to the end of s.
bool only_comments_from(const std::string& s, std::size_t at) {
    for (;;) {
        at = skip_blanks(s, at);
        if (at == s.size()) return true;
        if (s.compare(at, 2, "//") == 0 || s.compare(at, 2, "&&") == 0) return true;
        if (s.compare(at, 2, "/*") != 0) return false;
        const std::size_t close = s.find("*/", at + 2);
        if (close == std::string::npos) return false;
        at = close + 2;
    }
}

// For a comment line: some ';' followed only by comments.
bool comment_line_continues(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == ';' && only_comments_from(text, at + 1)) return true;
    }
    return false;
}

// "#pragma" and its blanks: where the word after it begins, or npos. cut
// says the text ends here but the line does not.
std::size_t pragma_word(const std::string& s) {
    if (s.empty() || s[0] != '#') return std::string::npos;
    const std::size_t at = skip_blanks(s, 1);
    if (!word(s, at, "PRAGMA")) return std::string::npos;
    const std::size_t next = skip_blanks(s, at + 6);
    return next > at + 6 ? next : std::string::npos;
}

enum class Start { NONE, TEXT, DUMP };

// w, at least four bytes, begins whole.
bool abbreviates(const std::string& w, const std::string& whole) {
    if (w.size() < 4 || w.size() > whole.size()) return false;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (upper(w[i]) != whole[i]) return false;
    }
    return true;
}

// What s (a statement's text, up to the end of what is held) starts. cut:
// the line goes on past s, so a test that runs out of s is undecided, and an
// undecided TEXT counts as a start.
Start start_at(const std::string& s, bool cut) {
    if (const std::size_t at = pragma_word(s); at != std::string::npos) {
        // A word cut short is taken as far as it goes.
        const std::string w = s.substr(at, skip_name(s, at) - at);
        if (abbreviates(w, "BEGINDUMP")) return Start::DUMP;
        if (abbreviates(w, "__TEXT") || abbreviates(w, "__STREAM") || abbreviates(w, "__CSTREAM")) return Start::TEXT;
        return Start::NONE;
    }
    if (!spells(s, 0, "TEXT")) return Start::NONE;
    if (s.size() == 4) return Start::TEXT; // the line ends, or is cut, after the word
    if (name_byte(s[4])) return Start::NONE;
    std::size_t at = 4;
    for (;;) {
        at = skip_blanks(s, at);
        if (s.compare(at, 2, "/*") != 0) break;
        const std::size_t close = s.find("*/", at + 2);
        if (close == std::string::npos) return Start::TEXT; // a comment to the end of what is read
        at = close + 2;
    }
    if (at == s.size()) return Start::TEXT;
    if (s[at] == ';') return Start::TEXT;
    if (s[at] == '&' || s[at] == '/') {
        if (at + 1 == s.size()) return cut ? Start::TEXT : Start::NONE;
        return s[at + 1] == s[at] ? Start::TEXT : Start::NONE;
    }
    if (!name_byte(s[at])) return Start::NONE;
    if (word(s, at, "TO") || word(s, at, "INTO")) return Start::TEXT;
    const std::size_t name_end = skip_name(s, at);
    if (name_end == s.size()) return cut ? Start::TEXT : Start::NONE;
    const std::size_t after = skip_blanks(s, name_end);
    if (after == s.size()) return cut ? Start::TEXT : Start::NONE;
    return s[after] == ',' ? Start::TEXT : Start::NONE;
}

// After word: blanks, then nothing or a ';' and anything.
bool then_end_or_semicolon(const std::string& s, std::size_t at) {
    at = skip_blanks(s, at);
    return at == s.size() || s[at] == ';';
}

bool ends_text(const std::string& text) {
    if (const std::size_t at = pragma_word(text); at != std::string::npos) {
        return spells(text, at, "__ENDTEXT") && then_end_or_semicolon(text, at + 9);
    }
    return spells(text, 0, "ENDTEXT") && then_end_or_semicolon(text, 7);
}

bool ends_dump(const std::string& text) {
    const std::size_t at = pragma_word(text);
    if (at == std::string::npos || !spells(text, at, "ENDDUMP")) return false;
    std::size_t next = skip_blanks(text, at + 7);
    if (next < text.size() && text[next] == ';') next = skip_blanks(text, next + 1);
    return next == text.size();
}

enum class Block { NONE, TEXT_START, TEXT, DUMP, C };
enum class Continued { NO, CODE, COMMENT };

// The lexical state of C text, carried from line to line.
enum class C { CODE, STRING, CHARACTER, COMMENT };

struct State {
    Block block = Block::NONE;
    Continued continued = Continued::NO;
    bool in_comment = false; // an xBase /* */ comment is open
    bool inline_pending = false; // HB_INLINE read, its '{' not yet
    int depth = 0;           // of the C text
    C c = C::CODE;
};

// Reads C text from at, in the C state given; stops where the braces
// balance (the byte after the closing one) when counting, or at the end.
// Sets code when a byte of C outside comments and blanks is read.
std::size_t read_c(State& st, const std::string& s, std::size_t at, bool counting, bool& code) {
    while (at < s.size()) {
        const char b = s[at];
        switch (st.c) {
        case C::COMMENT:
            if (s.compare(at, 2, "*/") == 0) {
                st.c = C::CODE;
                at += 2;
            } else {
                ++at;
            }
            continue;
        case C::STRING:
        case C::CHARACTER: {
            const char close = st.c == C::STRING ? '"' : '\'';
            if (b == '\\') {
                if (at + 1 == s.size()) return s.size(); // carries on to the next line
                at += 2;
            } else {
                if (b == close) st.c = C::CODE;
                ++at;
            }
            continue;
        }
        case C::CODE: break;
        }
        if (blank(b)) {
            ++at;
            continue;
        }
        if (s.compare(at, 2, "//") == 0) return s.size();
        if (s.compare(at, 2, "/*") == 0) {
            st.c = C::COMMENT;
            at += 2;
            continue;
        }
        code = true;
        ++at;
        if (b == '"') st.c = C::STRING;
        if (b == '\'') st.c = C::CHARACTER;
        if (counting && b == '{') ++st.depth;
        if (counting && b == '}' && --st.depth == 0) return at;
    }
    return at;
}

// A C string or character literal ends with its line unless the line ends
// in a backslash inside it.
void end_c_line(State& st, const std::string& s) {
    if (st.c == C::STRING || st.c == C::CHARACTER) {
        // Count the backslashes at the end: odd means the last one escapes the line end.
        std::size_t n = 0;
        while (n < s.size() && s[s.size() - 1 - n] == '\\') ++n;
        if (n % 2 == 0) st.c = C::CODE;
    }
}

// What one line read as code tells.
struct Reading {
    bool code = false;
    bool continues = false;
    Start start = Start::NONE;
};

// Reads a line's text as xBase code (from its first non-blank byte, or from
// where C text ended), switching into and out of HB_INLINE C text. held is
// how much of text the starts are looked for in; cut: the line is longer.
void read_code(State& st, const std::string& text, std::size_t at, std::size_t held, bool cut, bool in_c,
               bool looking, Reading& r) {
    bool statement = at == 0; // at the start of a statement
    bool clear = false;        // a ';' and since then only blanks and comments
    char previous = ' ';       // the last byte of code, a string counting as its closing byte
    for (;;) {
        if (in_c) {
            at = read_c(st, text, at, true, r.code);
            if (st.depth > 0) return; // the line ends in C text
            in_c = false;
            statement = false;
            clear = false;
            previous = '}';
            continue;
        }
        if (st.in_comment) {
            const std::size_t close = text.find("*/", at);
            if (close == std::string::npos) break;
            st.in_comment = false;
            at = close + 2;
            continue;
        }
        if (at >= text.size()) break;
        const char b = text[at];
        if (blank(b)) {
            ++at;
            continue;
        }
        if (text.compare(at, 2, "/*") == 0) {
            st.in_comment = true;
            at += 2;
            continue;
        }
        if (text.compare(at, 2, "//") == 0 || text.compare(at, 2, "&&") == 0) {
            if (clear) r.continues = true;
            return;
        }
        r.code = true;
        if (b == ';') {
            clear = true;
            statement = true;
            previous = b;
            ++at;
            continue;
        }
        if (statement && looking && r.start == Start::NONE && at < held) {
            r.start = start_at(text.substr(at, held - at), cut);
        }
        statement = false;
        clear = false;
        if (b == '"' || b == '\'' || (b == '[' && !name_byte(previous) && previous != ')' && previous != ']')) {
            const char close = b == '[' ? ']' : b;
            const std::size_t end = text.find(close, at + 1);
            if (end == std::string::npos) return; // a string to the end of the line
            previous = close;
            at = end + 1;
            continue;
        }
        if (looking && r.start == Start::NONE) {
            if ((at == 0 || !name_byte(text[at - 1])) && word(text, at, "HB_INLINE")) st.inline_pending = true;
            if (b == '{' && st.inline_pending) {
                st.inline_pending = false;
                st.depth = 1;
                st.c = C::CODE;
                in_c = true;
                ++at;
                continue;
            }
        }
        previous = b;
        ++at;
    }
    r.continues = clear && !st.in_comment;
}

enum class Count { BLANK, COMMENT, PROGRAM };

struct Line {
    std::string body; // up to the line end
    std::string end;  // "\n", "\r\n" or ""
};

std::vector<Line> lines_of(const std::string& input) {
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < input.size()) {
        const std::size_t lf = input.find('\n', at);
        if (lf == std::string::npos) {
            lines.push_back({input.substr(at), ""});
            break;
        }
        Line line{input.substr(at, lf - at), "\n"};
        if (!line.body.empty() && line.body.back() == '\r') {
            line.body.pop_back();
            line.end = "\r\n";
        }
        lines.push_back(line);
        at = lf + 1;
    }
    return lines;
}

std::string crs_of(const std::string& s) { return std::string(static_cast<std::size_t>(std::count(s.begin(), s.end(), '\r')), '\r'); }

// The leading blanks written before a trimmed line's text: their CRs, and on
// a continuation line the last space or TAB.
std::string kept_blanks(const std::string& leading, bool continuation) {
    std::string kept = crs_of(leading);
    if (continuation) {
        const std::size_t last = leading.find_last_of(" \t");
        if (last != std::string::npos) kept += leading[last];
    }
    return kept;
}

// Reads one line: what prgtrim -x writes of it and how prgtally -x counts it.
void read_line(State& st, const Line& line, std::string& out, Count& count) {
    const std::string& body = line.body;
    const std::size_t first = skip_blanks(body, 0);
    const std::string leading = body.substr(0, first);
    const std::string text = body.substr(first);
    const bool continuation = st.continued != Continued::NO;
    const Block block = st.block;
    const std::string raw = body + line.end;

    if (first == body.size()) { // a blank line
        count = Count::BLANK;
        out += block == Block::NONE || block == Block::TEXT_START ? crs_of(body) + line.end : raw;
        st.continued = Continued::NO;
        st.inline_pending = false;
        if (block == Block::TEXT_START) st.block = Block::TEXT;
        if (block == Block::C || block == Block::DUMP) {
            bool code = false;
            (void)read_c(st, body, 0, block == Block::C, code);
            end_c_line(st, body);
        }
        return;
    }
    if (block == Block::DUMP) {
        bool code = false;
        (void)read_c(st, body, 0, false, code);
        end_c_line(st, body);
        count = code ? Count::PROGRAM : Count::COMMENT;
        out += raw;
        // The held bytes of a dump line are all of it.
        if (body.size() <= XBASE_HOLD && ends_dump(text)) {
            st.block = Block::NONE;
            st.c = C::CODE;
        }
        return;
    }
    if (block == Block::TEXT && !(body.size() <= XBASE_HOLD && ends_text(text))) {
        count = Count::PROGRAM;
        out += raw;
        return;
    }
    if (block == Block::TEXT) st.block = Block::NONE; // the end line, read as code below

    const bool continuation_of_code = st.continued == Continued::CODE;
    if (block != Block::C) {
        // Comment lines: '*', NOTE, && and //, none of them read for code.
        const bool star = text[0] == '*' && !continuation_of_code && !st.in_comment;
        const bool note = word(text, 0, "NOTE") && !continuation_of_code && !st.in_comment;
        const bool line_comment = (text.compare(0, 2, "//") == 0 || text.compare(0, 2, "&&") == 0) && !st.in_comment;
        if (star || note || line_comment) {
            const bool continues = comment_line_continues(text);
            count = Count::COMMENT;
            const bool dropped = star && !continuation && !continues && text.size() <= XBASE_HOLD &&
                                 text.find("*/") == std::string::npos && text.find('\0') == std::string::npos &&
                                 text.find('\x1a') == std::string::npos;
            out += dropped ? line.end : kept_blanks(leading, continuation) + text + line.end;
            st.continued = continues ? Continued::COMMENT : Continued::NO;
            if (!continues) st.inline_pending = false;
            if (block == Block::TEXT_START && !continues) st.block = Block::TEXT;
            return;
        }
    }

    // A line read as code, from its first non-blank byte; or, begun in C
    // text, from its start, and written as it stands.
    const bool in_c = block == Block::C;
    const std::string& read = in_c ? body : text;
    const bool cut = read.size() > XBASE_HOLD;
    const bool in_comment_star = text[0] == '*' && st.in_comment && !in_c;
    Reading r;
    read_code(st, read, 0, cut ? XBASE_HOLD : read.size(), cut, in_c, block != Block::TEXT_START, r);
    count = r.code ? Count::PROGRAM : Count::COMMENT;
    // A '*' line wholly inside a /* */ comment goes, as any other '*' comment.
    const bool dropped = in_comment_star && !continuation && !cut && text.find("*/") == std::string::npos &&
                         text.find('\0') == std::string::npos && text.find('\x1a') == std::string::npos;
    if (in_c) {
        out += raw;
    } else {
        out += dropped ? line.end : kept_blanks(leading, continuation) + text + line.end;
    }
    st.continued = r.continues ? Continued::CODE : Continued::NO;
    if (!r.continues) st.inline_pending = false;
    if (st.depth > 0) {
        end_c_line(st, read);
        st.block = Block::C;
        return;
    }
    if (block == Block::TEXT_START) {
        if (!r.continues) st.block = Block::TEXT;
        return;
    }
    st.block = Block::NONE;
    if (r.start == Start::TEXT) {
        st.block = r.continues ? Block::TEXT_START : Block::TEXT;
    } else if (r.start == Start::DUMP) {
        st.block = Block::DUMP;
        st.continued = Continued::NO;
        st.c = C::CODE;
    }
    if (r.start != Start::NONE) {
        st.in_comment = false;
        st.inline_pending = false;
    }
}

} // namespace

std::string xbase_trimmed(const std::string& input) {
    State st;
    std::string out;
    for (const Line& line : lines_of(input)) {
        Count count;
        read_line(st, line, out, count);
    }
    return out;
}

XbaseTally xbase_tally(const std::string& input) {
    State st;
    XbaseTally tally{0, 0, 0};
    std::string out;
    for (const Line& line : lines_of(input)) {
        Count count;
        read_line(st, line, out, count);
        if (line.end.empty()) continue; // a last line without LF is in no count
        ++tally.total_lines;
        if (count == Count::BLANK) ++tally.blank_lines;
        if (count == Count::COMMENT) ++tally.comment_lines;
    }
    return tally;
}

} // namespace model
