#pragma once

#include "toolframe.h"

// Copies a dBASE program source from input to output, leaving out every
// comment line (first byte after its leading spaces and TABs is '*') and the
// leading spaces and TABs of every other line. Lines end at LF only; a NUL
// ends what is written of its line, LF included. Lines of any length are
// handled alike, in constant memory. Stops early only when output refuses a
// byte.
void strip_comments_and_indent(ByteStream input, ByteStream output);
