/*
 * Splits a command tail at its blanks into NUL-ended arguments, copied one after another into the
 * line's own text buffer behind an empty argument 0.
 */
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
            // Only the first blank of a run ends the argument: "a \t b" gives count 3.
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
