// The words that start and end blocks, tested on the bytes held of a line.
#pragma once

#include "xbase_lines.h"

namespace xbase {

// What the statement whose text is [from, to) starts: TEXT followed by the
// end of the line, blanks, closed /* */ comments and then the end, ';', &&,
// //, TO, INTO or a name and a comma; "#pragma" and four or more letters of
// __TEXT, __STREAM or __CSTREAM; "#pragma" and four or more letters of
// BEGINDUMP. cut says the line goes on past to: a TEXT whose test runs out
// of bytes is a start, and a word cut short is taken as far as it goes.
[[nodiscard]] Start start_at(const unsigned char* from, const unsigned char* to, bool cut);

// ENDTEXT or "#pragma __endtext", then blanks, and then nothing or a ';'
// and anything: [from, to) is a whole line from its first non-blank byte.
[[nodiscard]] bool ends_text(const unsigned char* from, const unsigned char* to);

// "#pragma ENDDUMP", then nothing but blanks and one ';' at most.
[[nodiscard]] bool ends_dump(const unsigned char* from, const unsigned char* to);

// NOTE as the first word.
[[nodiscard]] bool is_note(const unsigned char* from, const unsigned char* to);

} // namespace xbase
