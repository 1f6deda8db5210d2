#include "command_line.h"
#include "utf.h"

namespace {

bool is_blank(wchar_t unit) { return unit == L' ' || unit == L'\t'; }

// Ends the argument held in list.units[0, length) by converting it into
// list.texts at text; returns where the next one goes.
char* keep(ArgumentList& list, int length, char* text) {
    list.arguments[list.count++] = text;
    const int room = static_cast<int>(list.texts + sizeof list.texts - text);
    // The sizes of ArgumentList leave room for any line within the limit.
    return text + utf16_to_utf8(list.units, length, text, room) + 1;
}

// Reads the program name at next into list.units, of which it returns the
// length, moving next past it. A path holds no quotation mark, so marks
// only group.
int read_program_name(const wchar_t*& next, ArgumentList& list) {
    int length = 0;
    bool quoted = false;
    for (; *next != 0 && (quoted || !is_blank(*next)); ++next) {
        if (*next == L'"') {
            quoted = !quoted;
        } else {
            list.units[length++] = *next;
        }
    }
    return length;
}

// Reads the argument that starts at next into list.units, of which it
// returns the length, moving next to the blank or the end after it.
int read_argument(const wchar_t*& next, ArgumentList& list) {
    int length = 0;
    bool quoted = false;
    for (;;) {
        int backslashes = 0;
        while (*next == L'\\') {
            ++next;
            ++backslashes;
        }
        bool literal = true;
        if (*next == L'"') {
            if (backslashes % 2 == 0) {
                if (quoted && next[1] == L'"') {
                    ++next;
                } else {
                    literal = false;
                    quoted = !quoted;
                }
            }
            backslashes /= 2;
        }
        for (; backslashes > 0; --backslashes) list.units[length++] = L'\\';
        if (*next == 0 || (!quoted && is_blank(*next))) return length;
        if (literal) list.units[length++] = *next;
        ++next;
    }
}

} // namespace

bool split_command_line(const wchar_t* line, ArgumentList& list) {
    list.count = 0;
    int total = 0;
    while (line[total] != 0) {
        if (++total > COMMAND_LINE_UNITS) return false;
    }
    const wchar_t* next = line;
    char* text = keep(list, read_program_name(next, list), list.texts);
    for (;;) {
        while (is_blank(*next)) ++next;
        if (*next == 0) break;
        text = keep(list, read_argument(next, list), text);
    }
    list.arguments[list.count] = nullptr;
    return true;
}
