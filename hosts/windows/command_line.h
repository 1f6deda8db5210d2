// The command line as Windows hands it over, one text of UTF-16 units, cut
// into arguments by the rules of the Windows C runtime, so that a name
// typed in quotation marks is one argument, blanks and all.
#pragma once

// The system never hands over more than this many units.
inline constexpr int COMMAND_LINE_UNITS = 32767;

struct ArgumentList {
    int count;
    // Every argument but the last takes at least one unit and one blank.
    char* arguments[COMMAND_LINE_UNITS / 2 + 2];
    // No argument has more units than the line; each unit gives at most
    // three bytes of UTF-8, and each argument a zero byte.
    char texts[3 * COMMAND_LINE_UNITS + COMMAND_LINE_UNITS / 2 + 2];
    wchar_t units[COMMAND_LINE_UNITS + 1];
};

// Splits line into list: slot 0 the program name (quotation marks group, and
// are dropped; nothing is escaped), then the arguments as UTF-8 texts. In an
// argument, spaces and TABs outside quotation marks separate; a quotation
// mark starts or ends a quoted part; 2n backslashes before a quotation mark
// give n backslashes and leave the mark to quote, 2n+1 give n and a literal
// mark; "" within a quoted part gives one literal mark; any other backslash
// is itself. Returns false, with list.count 0, when line holds more than
// COMMAND_LINE_UNITS units.
[[nodiscard]] bool split_command_line(const wchar_t* line, ArgumentList& list);
