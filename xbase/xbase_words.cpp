#include "xbase_words.h"

namespace xbase {

namespace {

unsigned char upper(unsigned char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte; }

// [from, to) begins with word, in any letter case.
bool spells(const unsigned char* from, const unsigned char* to, const char* word) {
    // Only the text's byte is folded, so word must be given in upper case. Reaching to before word
    // ends is a mismatch, which keeps the read in range.
    for (; *word != '\0'; ++word, ++from) {
        if (from == to || upper(*from) != static_cast<unsigned char>(*word)) return false;
    }
    return true;
}

std::size_t length_of(const char* word) {
    std::size_t length = 0;
    while (word[length] != '\0') ++length;
    return length;
}

// A whole word: spelled, and no name byte after it.
bool word_at(const unsigned char* from, const unsigned char* to, const char* word) {
    const std::size_t length = length_of(word);
    // The order matters: spells proves that length bytes exist, so from + length is at most to and
    // is read only when below it.
    return spells(from, to, word) && (from + length == to || !is_name_byte(from[length]));
}

const unsigned char* skip_xblanks(const unsigned char* from, const unsigned char* to) {
    while (from < to && is_xblank(*from)) ++from;
    return from;
}

const unsigned char* skip_name(const unsigned char* from, const unsigned char* to) {
    while (from < to && is_name_byte(*from)) ++from;
    return from;
}

// Where the word after "#pragma" and its blanks begins, or nullptr.
const unsigned char* pragma_word(const unsigned char* from, const unsigned char* to) {
    if (from == to || *from != '#') return nullptr;
    const unsigned char* const word = skip_xblanks(from + 1, to);
    if (!word_at(word, to, "PRAGMA")) return nullptr;
    const unsigned char* const next = skip_xblanks(word + 6, to);
    return next > word + 6 ? next : nullptr;
}

// [from, to) is the start of whole.
bool spells_prefix(const unsigned char* from, const unsigned char* to, const char* whole) {
    for (; from < to; ++from, ++whole) {
        if (*whole == '\0' || upper(*from) != static_cast<unsigned char>(*whole)) return false;
    }
    return true;
}

// Four bytes or more of whole.
bool is_abbreviation(const unsigned char* from, const unsigned char* to, const char* whole) {
    // The minimum also shuts out the empty range, which spells_prefix accepts: "begi" passes for
    // BEGINDUMP, "beg" and "BEGINDUMPS" do not.
    return to - from >= 4 && spells_prefix(from, to, whole);
}

// Blanks, then nothing or a ';'.
bool then_end_or_semicolon(const unsigned char* from, const unsigned char* to) {
    from = skip_xblanks(from, to);
    return from == to || *from == ';';
}

} // namespace

Start start_at(const unsigned char* from, const unsigned char* to, bool cut) {
    if (const unsigned char* const word = pragma_word(from, to); word != nullptr) {
        const unsigned char* const word_end = skip_name(word, to);
        if (is_abbreviation(word, word_end, "BEGINDUMP")) return Start::DUMP;
        if (is_abbreviation(word, word_end, "__TEXT") || is_abbreviation(word, word_end, "__STREAM") ||
            is_abbreviation(word, word_end, "__CSTREAM")) {
            return Start::TEXT;
        }
        return Start::NONE;
    }
    if (!spells(from, to, "TEXT")) return Start::NONE;
    const unsigned char* at = from + 4;
    if (at == to) return Start::TEXT; // the line ends, or is cut, after the word
    if (is_name_byte(*at)) return Start::NONE;
    for (;;) {
        at = skip_xblanks(at, to);
        if (to - at < 2 || at[0] != '/' || at[1] != '*') break;
        const unsigned char* close = at + 2;
        while (close + 1 < to && !(close[0] == '*' && close[1] == '/')) ++close;
        if (close + 1 >= to) return Start::TEXT; // a comment to the end of what is read
        at = close + 2;
    }
    if (at == to || *at == ';') return Start::TEXT;
    if (*at == '&' || *at == '/') {
        // A lone '&' or '/' as the last byte may have its twin beyond the cut; on a whole line it
        // starts nothing.
        if (at + 1 == to) return cut ? Start::TEXT : Start::NONE;
        return at[1] == *at ? Start::TEXT : Start::NONE;
    }
    if (!is_name_byte(*at)) return Start::NONE;
    // Tested before the name and comma, since "TEXT TO FILE x" has no comma after TO. "TOTAL, y"
    // is no whole TO and goes on to the comma test.
    if (word_at(at, to, "TO") || word_at(at, to, "INTO")) return Start::TEXT;
    const unsigned char* const name_end = skip_name(at, to);
    if (name_end == to) return cut ? Start::TEXT : Start::NONE;
    const unsigned char* const after = skip_xblanks(name_end, to);
    if (after == to) return cut ? Start::TEXT : Start::NONE;
    return *after == ',' ? Start::TEXT : Start::NONE;
}

bool ends_text(const unsigned char* from, const unsigned char* to) {
    if (const unsigned char* const word = pragma_word(from, to); word != nullptr) {
        return spells(word, to, "__ENDTEXT") && then_end_or_semicolon(word + 9, to);
    }
    return spells(from, to, "ENDTEXT") && then_end_or_semicolon(from + 7, to);
}

bool ends_dump(const unsigned char* from, const unsigned char* to) {
    const unsigned char* const word = pragma_word(from, to);
    if (word == nullptr || !spells(word, to, "ENDDUMP")) return false;
    const unsigned char* next = skip_xblanks(word + 7, to);
    // Skips one ';' only, so "ENDDUMP ; " reaches to, while "ENDDUMP ;;" and "ENDDUMP below" stop
    // short and leave the block open.
    if (next < to && *next == ';') next = skip_xblanks(next + 1, to);
    return next == to;
}

bool is_note(const unsigned char* from, const unsigned char* to) { return word_at(from, to, "NOTE"); }

} // namespace xbase
