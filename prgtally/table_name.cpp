// A file name in the table over many files. Each row is one line of TAB-
// separated fields, so a name holding a line feed, a TAB or any other
// control byte would split or forge a row; such a name is written as a
// shell would read it back: in single quotes, each run of control bytes as
// $'...' with C escapes, each quote as '\''. Every other name goes as it is.
#include "prgtally_core.h"

namespace {

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The letter of a C escape for byte, or 0 when it has none.
char escape_letter(unsigned char byte) {
    constexpr char LETTERS[] = "abtnvfr"; // 0x07 to 0x0D
    return byte >= 0x07 && byte <= 0x0D ? LETTERS[byte - 0x07] : '\0';
}

void put(char byte) { (void)write_byte(RAW_OUTPUT, static_cast<unsigned char>(byte)); }

void put_text(const char* text) {
    for (; *text != '\0'; ++text) put(*text);
}

void put_escaped(unsigned char byte) {
    put('\\');
    if (const char letter = escape_letter(byte); letter != '\0') {
        put(letter);
        return;
    }
    put(static_cast<char>('0' + (byte >> 6)));
    put(static_cast<char>('0' + (byte >> 3 & 7)));
    put(static_cast<char>('0' + (byte & 7)));
}

} // namespace

void write_table_name(const char* name) {
    bool plain = true;
    for (const char* place = name; *place != '\0'; ++place) plain = plain && !is_control(static_cast<unsigned char>(*place));
    if (plain) {
        put_text(name);
        return;
    }
    put('\'');
    bool in_escapes = false; // inside $'...', opened after a closing quote
    for (const char* place = name; *place != '\0'; ++place) {
        const unsigned char byte = static_cast<unsigned char>(*place);
        if (is_control(byte)) {
            if (!in_escapes) put_text("'$'");
            in_escapes = true;
            put_escaped(byte);
            continue;
        }
        if (in_escapes) put_text("''");
        in_escapes = false;
        if (byte == '\'') {
            put_text("'\\''");
        } else {
            put(static_cast<char>(byte));
        }
    }
    put('\'');
}
