#include "frame_internal.h"

void split_command_tail(const char* tail, CommandLine& line) {
    line.count = 1;
    line.texts[0] = '\0';
    line.arguments[0] = line.texts;
    char* text = line.texts + 1;
    bool in_argument = false;
    for (int place = 0; place < TAIL_CHARACTERS && tail[place] != '\r' && tail[place] != '\n' && tail[place] != '\0';
         ++place) {
        const char character = tail[place];
        if (character == ' ' || character == '\t') {
            if (in_argument) *text++ = '\0';
            in_argument = false;
            continue;
        }
        if (!in_argument) line.arguments[line.count++] = text;
        in_argument = true;
        *text++ = character;
    }
    *text = '\0';
}

bool tail_output_is_the_console(const char* tail) {
    int names = 0;
    bool past_options = false;
    int place = 0;
    const auto ends = [&](int at) {
        return at >= TAIL_CHARACTERS || tail[at] == '\r' || tail[at] == '\n' || tail[at] == '\0' || tail[at] == ' ' ||
               tail[at] == '\t';
    };
    while (place < TAIL_CHARACTERS && tail[place] != '\r' && tail[place] != '\n' && tail[place] != '\0') {
        if (tail[place] == ' ' || tail[place] == '\t') {
            ++place;
            continue;
        }
        const char* word = tail + place;
        int length = 0;
        while (!ends(place)) ++place, ++length;
        if (!past_options && length == 2 && word[0] == '-' && word[1] == '-') {
            past_options = true;
            continue;
        }
        if (!past_options && length > 1 && word[0] == '-') continue;
        if (++names < 2) continue;
        return names_the_console(word, length);
    }
    return false;
}
