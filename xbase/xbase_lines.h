// Reading lines of xBase programs as their preprocessor does, for the -x
// modes of prgtrim and prgtally: one engine that tells, line by line, what
// the lines before left open (a continuation, a /* */ comment, a TEXT block,
// a dump of C, the C text of HB_INLINE), what kind of line this is, and so
// how prgtrim writes it and how prgtally counts it. A line is held up to
// HOLD_SIZE bytes; the rest of a longer one is read as it comes, so lines of
// any length cost constant memory.
#pragma once

#include "toolframe.h"
#include "xbase_groups.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace xbase {

// The bytes of a line that are held and looked at for the starts and ends
// of blocks: from its first non-blank byte (in a TEXT body, a dump or C
// text, from its start), its line end not counted.
inline constexpr std::size_t HOLD_SIZE = 2048;

// A blank to every test of the rules; trimming removes only spaces and TABs.
[[nodiscard]] inline bool is_xblank(unsigned char byte) { return byte == ' ' || byte == '\t' || byte == '\r'; }

enum class Block : std::uint8_t {
    NONE,
    TEXT_START, // a TEXT start line that continues, and the lines it continues into
    TEXT,       // a TEXT body
    DUMP,       // C between #pragma BEGINDUMP and ENDDUMP
    C,          // the C text of HB_INLINE
};

enum class Continued : std::uint8_t { NO, CODE, COMMENT };

// How prgtrim writes a line.
enum class Writing : std::uint8_t {
    RAW,     // as it stands
    TRIMMED, // the CRs of its leading blanks, on a continuation line the last space or TAB of them, then the rest
    BLANK,   // the CRs it holds alone
    DROPPED, // nothing
};

// How prgtally counts a line.
enum class Count : std::uint8_t { BLANK, COMMENT, PROGRAM };

// What the rest of a line is read for.
enum class Kind : std::uint8_t { BLANK, BODY, DUMP, COMMENT, CODE };

enum class Start : std::uint8_t { NONE, TEXT, DUMP };

struct Engine {
    // What one line leaves to the next.
    Block block;
    Continued continued;
    bool in_comment;     // an xBase /* */ comment is open
    bool inline_pending; // HB_INLINE was read, its '{' not yet
    std::uint8_t c_state; // the lexical state of the C text or dump
    std::uint64_t depth;  // braces open in the C text
    // The line in hand.
    Kind kind;
    std::uint8_t mode;   // where the reading of the line stands
    bool continuation;   // the line continues the one before
    bool looking;        // starts and HB_INLINE are looked for
    bool code;           // it held code
    bool nonblank;       // it held a byte that is not blank
    bool statement;      // at the start of a statement
    bool clear;          // a ';' and only blanks and comments since
    bool ends_dump;
    std::uint8_t matched; // letters of HB_INLINE read
    std::uint8_t tail;    // of a comment line: the states its text after a ';' can be in
    Start start;
    unsigned char previous; // the last byte of code, a string counting as its closing byte
    unsigned char closing;  // what ends the xBase string in hand
    unsigned char last;     // the last byte read
};

inline constexpr Engine ENGINE_START{};

// True when the line about to begin is held from its first byte, blanks
// and all: in a TEXT body, a dump or C text.
[[nodiscard]] inline bool holds_leading_blanks(const Engine& e) {
    return e.block == Block::TEXT || e.block == Block::DUMP || e.block == Block::C;
}

// Begins a line. begin is its first byte held and text its first non-blank
// one (the same unless holds_leading_blanks), end the end of what is held
// of it, at most HOLD_SIZE bytes from begin or text; cut says the line goes
// on past end. Returns how prgtrim writes it.
[[nodiscard]] Writing read_head(Engine& e, const unsigned char* begin, const unsigned char* text,
                                const unsigned char* end, bool cut);
// The statement at text, the whole of a line that ends at end, starts no
// block and is no NOTE line.
[[nodiscard]] bool starts_nothing(const unsigned char* text, const unsigned char* end);
// Reads more of a line that was cut: the bytes up to its line end.
void read_more(Engine& e, const unsigned char* from, const unsigned char* to);
// Ends the line; returns how prgtally counts it.
[[nodiscard]] Count end_line(Engine& e);

// ---- Feeding lines from a reader ---------------------------------------------

// The leading blanks of a line outside the blocks, as much as trimming needs.
struct Leading {
    std::size_t carriage_returns;
    unsigned char last_blank; // the last space or TAB, or 0
};

// What a tool is handed of a line's head.
struct Head {
    Writing writing;
    bool continuation;
    Leading leading;
    const unsigned char* begin; // the first byte held
    const unsigned char* text;  // the first non-blank byte
    const unsigned char* end;
    std::size_t line_end;       // of a line that is not cut: its line end, the bytes after end
};

// Holds the part of a line that came in more than one piece.
struct LineHold {
    unsigned char bytes[HOLD_SIZE + 2 + HELD_SLACK];
    std::size_t length;
};

namespace detail {

// A line end handed on by itself, whole or its CR alone, followed like
// every run by the slack of held bytes.
inline constexpr unsigned char LINE_END[2 + HELD_SLACK] = {'\r', '\n'};

// Skips the blanks at from, counting them into leading.
inline const unsigned char* skip_leading(Leading& leading, const unsigned char* from, const unsigned char* to) {
    for (;;) {
        const unsigned char* const after = skip_blanks(from, to);
        if (after > from) leading.last_blank = after[-1];
        if (after == to || *after != '\r') return after;
        ++leading.carriage_returns;
        from = after + 1;
    }
}

// A line whose bytes [from, body_end) are all at hand, followed by its line
// end, after leading blanks already counted in leading.
template <typename Tool>
void whole_line(Engine& e, Tool& tool, const unsigned char* from, const unsigned char* body_end, Leading leading,
                bool line_feed, bool carriage_return) {
    const unsigned char* const text = skip_leading(leading, from, body_end);
    const unsigned char* const begin = holds_leading_blanks(e) ? from : text;
    const bool cut = static_cast<std::size_t>(body_end - begin) > HOLD_SIZE;
    const unsigned char* const end = cut ? begin + HOLD_SIZE : body_end;
    const bool continuation = e.continued != Continued::NO;
    const Writing writing = read_head(e, begin, text < end ? text : end, end, cut);
    const std::size_t line_end = cut ? 0 : (line_feed ? 1 : 0) + (carriage_return ? 1 : 0);
    take_head(tool, Head{writing, continuation, leading, begin, text < end ? text : end, end, line_end});
    if (cut) {
        read_more(e, end, body_end);
        take_more(tool, end, body_end);
    }
    take_end(tool, end_line(e), line_feed, carriage_return);
}

// The masks of the group after the one at group, or none past end.
inline GroupMasks masks_after(const unsigned char* group, const unsigned char* end) {
    return end - group > MARK_GROUP ? classify_group(group + MARK_GROUP, end) : GroupMasks{0, 0, 0, 0};
}

// The bits set in mask, which is most often 0: a line seldom holds a CR
// but at its end.
inline int ones(std::uint64_t mask) { return mask == 0 ? 0 : count_bits(mask); }

// Where the string that opening opens at at, in a line of length bytes at
// from, closes, or length when it runs to the line's end; stops marks the
// line's bytes after at that may change how it reads, every quote among
// them.
inline int string_end(const unsigned char* from, int at, int length, std::uint64_t stops, unsigned char opening) {
    if (opening == '[') {
        int close = at + 1;
        while (close < length && from[close] != ']') ++close;
        return close;
    }
    for (; stops != 0; stops &= stops - 1) {
        const int close = std::countr_zero(stops);
        if (from[close] == opening) return close;
    }
    return length;
}

// How the masks read a line: not at all (the engine reads it), as one that
// leaves nothing open, or as code that goes on with a continuation.
enum class Plain : std::uint8_t { NO, ENDS, CONTINUES };

// The code of a line of length bytes at from, whose first byte is neither
// '/' nor '&' and which opens nothing, stops marking its bytes that may
// change that and text its bytes that are not blank: strings are passed
// over, a // or && comment ends it, a ';' with only blanks after it
// continues it, and any other ';', a /* or the word HB_INLINE in code make
// it no plain code.
inline Plain plain_code(const unsigned char* from, int length, std::uint64_t stops, std::uint64_t text) {
    constexpr char INLINE_WORD[] = "HB_INLINE";
    while (stops != 0) {
        const int at = std::countr_zero(stops);
        const unsigned char byte = from[at];
        stops &= stops - 1;
        if (byte == '"' || byte == '\'' || byte == '[') {
            if (byte == '[') {
                // After a name, ')' or ']' a '[' indexes.
                const std::uint64_t before = text & ((std::uint64_t{1} << at) - 1);
                const unsigned char previous = before != 0 ? from[63 - std::countl_zero(before)] : ' ';
                if (is_name_byte(previous) || previous == ')' || previous == ']') continue;
            }
            const int close = string_end(from, at, length, stops, byte);
            if (close >= length) return Plain::ENDS; // the string runs to the line's end
            stops &= ~((std::uint64_t{2} << close) - 1);
        } else if (byte == '/' || byte == '&') {
            if (at + 1 < length && from[at + 1] == byte) return Plain::ENDS; // a comment to the line's end
            if (byte == '/' && at + 1 < length && from[at + 1] == '*') return Plain::NO;
        } else if ((byte & 0xDF) == 'H') {
            // An H followed by a B: HB_INLINE as a whole word?
            if (at + 9 > length || (at > 0 && is_name_byte(from[at - 1])) || (at + 9 < length && is_name_byte(from[at + 9]))) continue;
            int matched = 1;
            while (matched < 9 && (from[at + matched] & 0xDF) == (INLINE_WORD[matched] & 0xDF) &&
                   (from[at + matched] == '_') == (INLINE_WORD[matched] == '_')) {
                ++matched;
            }
            if (matched == 9) return Plain::NO;
        } else if (byte == ';') {
            return (text & ~((std::uint64_t{2} << at) - 1)) == 0 ? Plain::CONTINUES : Plain::NO;
        } else if (byte != '{') {
            return Plain::NO; // a control byte
        }
    }
    return Plain::ENDS;
}

// A '*' line at from that nothing continues into goes unless it continues
// or holds */, NUL or 0x1A, stops marking its bytes after the '*' that may
// tell.
inline bool star_line_goes(const unsigned char* from, std::uint64_t stops) {
    for (; stops != 0; stops &= stops - 1) {
        const int at = std::countr_zero(stops);
        const unsigned char byte = from[at];
        if (byte == ';' || byte < ' ' || (byte == '/' && from[at - 1] == '*')) return false;
    }
    return true;
}

// A // or && line that nothing continues into is a comment line that is
// kept and leaves nothing open, unless a ';' in it may continue it; stops
// marks its bytes after the first that may tell.
inline bool without_semicolon(const unsigned char* from, std::uint64_t stops) {
    for (; stops != 0; stops &= stops - 1) {
        if (from[std::countr_zero(stops)] == ';') return false;
    }
    return true;
}

// True when the lines before leave nothing open that the masks do not
// follow: no block, no comment, no HB_INLINE awaiting its '{', and no
// continuation but of code.
inline bool masks_follow(const Engine& e) {
    return e.block == Block::NONE && e.continued != Continued::COMMENT && !e.in_comment && !e.inline_pending;
}

// How the masks read the text of a line at from that holds more than
// blanks, text being its first byte that is not one and body_end its end,
// stops marking its bytes from text on that may change how it reads and
// text_bits its bytes that are not blank: Plain::ENDS for a // or && line
// (count says so) that continues nothing, else as plain_code.
inline Plain plain_text(const unsigned char* from, int length, const unsigned char* text, std::uint64_t stops,
                        std::uint64_t text_bits, Count& count) {
    if (*text == '/' || *text == '&') {
        // Its byte after text is at hand: at worst its line end.
        if (text[1] != *text || (stops != 0 && !without_semicolon(from, stops))) return Plain::NO;
        count = Count::COMMENT;
        return Plain::ENDS;
    }
    const Plain code = stops == 0 ? Plain::ENDS : plain_code(from, length, stops, text_bits);
    const unsigned char upper_first = *text & 0xDF;
    if (code != Plain::NO && (upper_first == 'T' || upper_first == 'N' || *text == '#') &&
        !starts_nothing(text, from + length)) {
        return Plain::NO;
    }
    return code;
}

// Writes and counts at once, from the masks of its bytes, a line of length
// body bytes before its line end (a CR if carriage_return, then LF) that
// begins offset bytes into the group of low, when masks_follow(e) and it is
// blank, plain code, a // or && line that continues nothing or a '*' line
// that nothing continues into and that goes; returns whether it was such a
// line, with what it leaves to the next in e.
template <typename Tool>
bool plain_line(Engine& e, Tool& tool, const unsigned char* from, int length, const GroupMasks& low,
                const GroupMasks& high, int offset, bool carriage_return) {
    const std::uint64_t body = (std::uint64_t{1} << length) - 1;
    const std::uint64_t text_bits = ~window(low.blanks, high.blanks, offset) & body;
    const unsigned char* const line_end = from + length + (carriage_return ? 2 : 1);
    const auto crs = [&](std::uint64_t bits) {
        return static_cast<std::size_t>(ones(window(low.carriage_returns, high.carriage_returns, offset) & bits));
    };
    if (text_bits == 0) {
        // A blank line ends a continuation.
        e.continued = Continued::NO;
        take_line(tool, Count::BLANK, crs(body), from + length, line_end);
        return true;
    }
    const int first = std::countr_zero(text_bits);
    const unsigned char* const text = from + first;
    const std::uint64_t rest = body & ~((std::uint64_t{1} << first) - 1);
    const std::uint64_t stops = window(low.stops, high.stops, offset) & rest;
    const bool continuation = e.continued != Continued::NO;
    if (*text == '*') {
        if (continuation || (stops != 0 && !star_line_goes(from, stops))) return false;
        // Dropped: its line end alone is written.
        take_line(tool, Count::COMMENT, 0, from + length, line_end);
        return true;
    }
    Count count = Count::PROGRAM;
    const Plain plain = plain_text(from, length, text, stops, text_bits, count);
    // A continuation line keeps the last of its leading blanks, when that is no CR.
    if (plain == Plain::NO || (continuation && first > 0 && text[-1] == '\r')) return false;
    e.continued = plain == Plain::CONTINUES ? Continued::CODE : Continued::NO;
    // Trimmed: the CRs of its leading blanks kept, then the rest.
    take_line(tool, count, crs(~rest & body), continuation && first > 0 ? text - 1 : text, line_end);
    return true;
}

// Hands the lines whole in [next, end) to the engine and the tool,
// MARK_GROUP bytes searched for LFs at a time; returns where the first line
// that goes on past end begins, or end, or where the tool refused more.
template <typename Tool>
const unsigned char* lines_at_line_feeds(Engine& e, Tool& tool, const unsigned char* next, const unsigned char* end) {
    // A group begins at any byte held, the last included.
    static_assert(HELD_SLACK >= MARK_GROUP - 1);
    for (const unsigned char* group = next; group < end && !tool.refused; group += MARK_GROUP) {
        std::uint64_t line_feeds = marks<'\n'>(group);
        if (end - group < MARK_GROUP) line_feeds &= (std::uint64_t{1} << (end - group)) - 1;
        for (; line_feeds != 0 && !tool.refused; line_feeds &= line_feeds - 1) {
            const unsigned char* const lf = group + std::countr_zero(line_feeds);
            const bool cr = lf > next && lf[-1] == '\r';
            whole_line(e, tool, next, cr ? lf - 1 : lf, Leading{0, 0}, true, cr);
            next = lf + 1;
        }
    }
    return next;
}

// As lines_at_line_feeds, with the usual lines found by the masks of the
// group they begin in and of the one after it, and told apart by them.
template <typename Tool>
const unsigned char* masked_lines(Engine& e, Tool& tool, const unsigned char* next, const unsigned char* end) {
    const unsigned char* group = next;
    GroupMasks low = classify_group(group, end);
    GroupMasks high = masks_after(group, end);
    // Only the engine opens what the masks do not follow.
    bool settled = masks_follow(e);
    while (next < end && !tool.refused) {
        if (next - group >= MARK_GROUP) {
            // After a long line the groups begin anew where the next one does.
            const bool anew = next - group >= 2 * MARK_GROUP;
            group = anew ? next : group + MARK_GROUP;
            low = anew ? classify_group(group, end) : high;
            high = masks_after(group, end);
        }
        const int offset = static_cast<int>(next - group);
        const std::uint64_t line_feeds = window(low.line_feeds, high.line_feeds, offset);
        if (line_feeds == 0) {
            // A line of MARK_GROUP bytes or more, or one that goes on past end.
            const unsigned char* const lf = find_any<'\n'>(next, end);
            if (lf == end) break;
            const bool cr = lf > next && lf[-1] == '\r';
            whole_line(e, tool, next, cr ? lf - 1 : lf, Leading{0, 0}, true, cr);
            settled = masks_follow(e);
            next = lf + 1;
            continue;
        }
        const int length = std::countr_zero(line_feeds);
        const unsigned char* const lf = next + length;
        const bool cr = length > 0 && lf[-1] == '\r';
        if (!settled || !plain_line(e, tool, next, length - (cr ? 1 : 0), low, high, offset, cr)) {
            whole_line(e, tool, next, cr ? lf - 1 : lf, Leading{0, 0}, true, cr);
            settled = masks_follow(e);
        }
        next = lf + 1;
    }
    return next;
}

// Where the splitting of lines stands: between lines, in the leading
// blanks of a line, in the head that is held, or in the rest of a line
// longer than is held.
enum class Phase : std::uint8_t { START, LEADING, HEAD, MORE };

// What the splitting carries from one fill of the reader to the next.
struct Split {
    Phase phase;
    Leading leading;
    bool pending_cr; // in MORE: a CR that may begin the line end
};

// Hands on the run of bytes [from, to) of a line that was cut.
template <typename Tool>
void more_of_line(Engine& e, Tool& tool, const unsigned char* from, const unsigned char* to) {
    read_more(e, from, to);
    take_more(tool, from, to);
}

// Between lines: the lines whole at next go at once; a line that goes on
// past end is begun.
template <typename Tool>
const unsigned char* start_lines(Engine& e, Tool& tool, LineHold& hold, Split& split, const unsigned char* next,
                                 const unsigned char* end) {
    if constexpr (MASKED_LINES) {
        next = masked_lines(e, tool, next, end);
    } else {
        next = lines_at_line_feeds(e, tool, next, end);
    }
    if (next == end || tool.refused) return next;
    split.leading = Leading{0, 0};
    hold.length = 0;
    split.phase = holds_leading_blanks(e) ? Phase::HEAD : Phase::LEADING;
    return next;
}

// The leading blanks of a line, which may end it as a blank line.
template <typename Tool>
const unsigned char* leading_blanks(Engine& e, Tool& tool, LineHold& hold, Split& split, const unsigned char* next,
                                    const unsigned char* end) {
    const unsigned char* const stop = skip_leading(split.leading, next, end);
    if (stop < end && *stop == '\n') {
        // A blank line; a CR just before its LF is its line end.
        const bool cr = stop > next ? stop[-1] == '\r' : hold.length == 1;
        if (cr) --split.leading.carriage_returns;
        const unsigned char* const line_end = LINE_END + (cr ? 0 : 1);
        whole_line(e, tool, line_end, line_end, split.leading, true, cr);
        split.phase = Phase::START;
        return stop + 1;
    }
    // hold.length remembers whether the last blank was a CR.
    if (stop > next) hold.length = stop[-1] == '\r' ? 1 : 0;
    if (stop == end) return end;
    hold.length = 0;
    split.phase = Phase::HEAD;
    return stop;
}

// The head of a line, held until its LF or until HOLD_SIZE bytes and two
// more are; a longer one goes on with its head handed on now.
template <typename Tool>
const unsigned char* held_head(Engine& e, Tool& tool, LineHold& hold, Split& split, const unsigned char* next,
                               const unsigned char* end) {
    const unsigned char* const lf = find_any<'\n'>(next, end);
    const std::size_t room = HOLD_SIZE + 2 - hold.length;
    const std::size_t count = static_cast<std::size_t>(lf - next) < room ? static_cast<std::size_t>(lf - next) : room;
    std::memcpy(hold.bytes + hold.length, next, count);
    hold.length += count;
    next += count;
    if (next < end && *next == '\n') {
        const bool cr = hold.length > 0 && hold.bytes[hold.length - 1] == '\r';
        hold.bytes[hold.length] = '\n';
        whole_line(e, tool, hold.bytes, hold.bytes + hold.length - (cr ? 1 : 0), split.leading, true, cr);
        split.phase = Phase::START;
        return next + 1;
    }
    if (hold.length < HOLD_SIZE + 2) return next; // all that came is held
    const unsigned char* const cut = hold.bytes + HOLD_SIZE;
    const unsigned char* const text = skip_leading(split.leading, hold.bytes, cut);
    const bool continuation = e.continued != Continued::NO;
    const Writing writing = read_head(e, hold.bytes, text, cut, true);
    take_head(tool, Head{writing, continuation, split.leading, hold.bytes, text, cut, 0});
    more_of_line(e, tool, cut, cut + 1);
    // The last byte held may be the CR of the line end.
    split.pending_cr = cut[1] == '\r';
    if (!split.pending_cr) more_of_line(e, tool, cut + 1, cut + 2);
    split.phase = Phase::MORE;
    return next;
}

// The rest of a line longer than is held, as it comes, to its line end.
template <typename Tool>
const unsigned char* rest_of_line(Engine& e, Tool& tool, Split& split, const unsigned char* next,
                                  const unsigned char* end) {
    if (split.pending_cr && *next != '\n') {
        more_of_line(e, tool, LINE_END, LINE_END + 1);
        split.pending_cr = false;
    }
    const unsigned char* const lf = find_any<'\n'>(next, end);
    if (lf < end) {
        const bool cr = lf > next ? lf[-1] == '\r' : split.pending_cr;
        more_of_line(e, tool, next, lf > next && cr ? lf - 1 : lf);
        take_end(tool, end_line(e), true, cr);
        split.pending_cr = false;
        split.phase = Phase::START;
        return lf + 1;
    }
    split.pending_cr = end[-1] == '\r';
    more_of_line(e, tool, next, split.pending_cr ? end - 1 : end);
    return end;
}

// A last line without LF, where any of it came.
template <typename Tool>
void last_line(Engine& e, Tool& tool, const LineHold& hold, const Split& split) {
    switch (split.phase) {
    case Phase::START: return;
    case Phase::LEADING:
        if (split.leading.carriage_returns == 0 && split.leading.last_blank == 0) return;
        whole_line(e, tool, hold.bytes, hold.bytes, split.leading, false, false);
        return;
    case Phase::HEAD: whole_line(e, tool, hold.bytes, hold.bytes + hold.length, split.leading, false, false); return;
    case Phase::MORE:
        if (split.pending_cr) more_of_line(e, tool, LINE_END, LINE_END + 1);
        take_end(tool, end_line(e), false, false);
        return;
    }
}

} // namespace detail

// Splits what reader holds into lines ending at LF, a CR just before the LF
// belonging to the line end, and hands each to the engine and to the tool:
// take_head(tool, head), take_more(tool, from, to) for the rest of a line
// that was cut, and take_end(tool, count, line_feed, carriage_return) at its
// end (a last line without LF ends with both false); the line end of a line
// that was not cut follows the head's end in memory. A whole line that
// prgtrim writes as CRs and then one run, its LF included, may instead be
// handed on at once as take_line(tool, count, carriage_returns, from, to),
// [from, to) being that run. Stops early when
// tool.refused is set.
template <typename Tool>
void read_lines(ByteReader& in, Engine& e, LineHold& hold, Tool& tool) {
    using detail::Phase;
    detail::Split split{Phase::START, Leading{0, 0}, false};
    hold.length = 0;
    while (!tool.refused && fill(in)) {
        const unsigned char* next = held(in).data();
        const unsigned char* const end = next + held(in).size();
        while (next < end && !tool.refused) {
            // Tested in turn, the usual phase first: with a switch here the
            // compiler laid out the loop over the lines with more steps.
            if (split.phase == Phase::START) next = detail::start_lines(e, tool, hold, split, next, end);
            else if (split.phase == Phase::LEADING) next = detail::leading_blanks(e, tool, hold, split, next, end);
            else if (split.phase == Phase::HEAD) next = detail::held_head(e, tool, hold, split, next, end);
            else next = detail::rest_of_line(e, tool, split, next, end);
        }
        take(in, held(in).size());
    }
    if (!tool.refused) detail::last_line(e, tool, hold, split);
}

} // namespace xbase
