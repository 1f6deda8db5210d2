/*
 * Builds a full name as text in the caller's buffer, so that two spellings of one file can be
 * compared as strings. The drive's root is written first, then the folder's parts unless the name
 * starts at the root, then the name's own parts. Both go through the same splitting and tidying,
 * and a ".." in the name can therefore remove a part that came from the folder.
 */
#include "dos_names.h"

namespace {

constexpr int PART_NAME_LENGTH = 8;
constexpr int PART_EXTENSION_LENGTH = 3;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The full name under construction, never past its room.
struct NameText {
    char* text;
    int room;
    int length;
};

void put(NameText& out, char c) {
    // One byte stays free for the closing zero; what does not fit is dropped silently.
    if (out.length < out.room - 1) out.text[out.length++] = c;
}

// Drops the last part and its '\', leaving the root's "D:\" alone.
void climb(NameText& out) {
    constexpr int ROOT_LENGTH = 3;
    while (out.length > ROOT_LENGTH && out.text[out.length - 1] != '\\') --out.length;
    // From "C:\WORK\SUB" the loop leaves "C:\WORK\" and this takes the '\'; at "C:\" neither step
    // removes anything.
    if (out.length > ROOT_LENGTH) --out.length;
}

// One part, from start up to (not including) end, cut and tidied.
void add_part(NameText& out, const char* start, const char* end) {
    const auto length = static_cast<int>(end - start);
    if (length == 0 || (length == 1 && start[0] == '.')) return;
    if (length == 2 && start[0] == '.' && start[1] == '.') {
        climb(out);
        return;
    }
    // The root already ends in '\', while a name left by an earlier part or a climb does not.
    if (out.length == 0 || out.text[out.length - 1] != '\\') put(out, '\\');
    const int part_start = out.length;
    const char* place = start;
    for (int taken = 0; place < end && *place != '.'; ++place) {
        // Letters past the eighth are counted but not stored, so the loop still reaches the dot:
        // "longnamexyz.prg" gives "LONGNAME.PRG".
        if (taken++ < PART_NAME_LENGTH) put(out, upper(*place));
    }
    if (place < end) {
        put(out, '.');
        ++place;
        for (int taken = 0; place < end && *place != '.' && taken < PART_EXTENSION_LENGTH; ++place, ++taken) {
            put(out, upper(*place));
        }
    }
    while (out.length > part_start && (out.text[out.length - 1] == '.' || out.text[out.length - 1] == ' ')) --out.length;
}

void add_parts(NameText& out, const char* text) {
    while (*text != '\0') {
        const char* end = text;
        while (*end != '\0' && !is_separator(*end)) ++end;
        add_part(out, text, end);
        // Doubled or trailing separators yield empty parts, which add_part drops.
        text = *end == '\0' ? end : end + 1;
    }
}

} // namespace

bool holds_wildcard(const char* name) {
    for (; *name != '\0'; ++name) {
        if (*name == '*' || *name == '?') return true;
    }
    return false;
}

char drive_of_name(const char* name, char current_drive) {
    const char letter = upper(name[0]);
    return letter >= 'A' && letter <= 'Z' && name[1] == ':' ? letter : upper(current_drive);
}

void canonical_name(const char* name, char drive, const char* folder, char* out, int room) {
    if (room <= 0) return;
    NameText text{out, room, 0};
    put(text, upper(drive));
    put(text, ':');
    put(text, '\\');
    // With a zero as current drive the result is nonzero only for a name with its own "X:". That
    // letter is skipped, not used: drive must already be the one drive_of_name chose.
    if (drive_of_name(name, '\0') != '\0') name += 2;
    if (!is_separator(name[0])) add_parts(text, folder);
    add_parts(text, name);
    out[text.length] = '\0';
}
