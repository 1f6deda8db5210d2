#include "fcb_name.h"

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool takes(char c) {
    if (static_cast<unsigned char>(c) <= ' ') return false;
    for (const char* refused = "\"*+,./:;<=>?[\\]|"; *refused != '\0'; ++refused) {
        if (c == *refused) return false;
    }
    return true;
}

// Copies the characters that can stand in a name part, up to room of them,
// and fills the rest with blanks. Returns the number copied, or -1 when
// more follow than there is room for.
int fill_part(const char*& text, char* part, int room) {
    int count = 0;
    for (; takes(*text); ++text) {
        if (count == room) return -1;
        part[count++] = upper(*text);
    }
    for (int place = count; place < room; ++place) part[place] = ' ';
    return count;
}

} // namespace

bool split_fcb_name(const char* text, FcbName& fcb) {
    fcb.drive = 0;
    const char letter = upper(text[0]);
    if (letter >= 'A' && letter <= 'Z' && text[1] == ':') {
        fcb.drive = static_cast<std::uint8_t>(letter - 'A' + 1);
        text += 2;
    }
    if (fill_part(text, fcb.name, FCB_NAME_LENGTH) <= 0) return false;
    if (*text == '.') ++text;
    else if (*text != '\0') return false;
    return fill_part(text, fcb.extension, FCB_EXTENSION_LENGTH) >= 0 && *text == '\0';
}
