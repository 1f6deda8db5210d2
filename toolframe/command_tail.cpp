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
    int length = 0; // of the word that ends at place
    for (int place = 0;; ++place) {
        const char character = place < TAIL_CHARACTERS ? tail[place] : '\0';
        const bool end = character == '\r' || character == '\n' || character == '\0';
        if (!end && character != ' ' && character != '\t') {
            ++length;
            continue;
        }
        const char* word = tail + place - length;
        if (length == 2 && !past_options && word[0] == '-' && word[1] == '-') {
            past_options = true;
        } else if (length > 0 && (past_options || length == 1 || word[0] != '-') && ++names == 2) {
            return names_the_console(word, length);
        }
        length = 0;
        if (end) return false;
    }
}
