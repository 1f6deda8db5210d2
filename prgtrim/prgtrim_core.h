#pragma once

#include "toolframe.h"

// Copies a dBASE program source from input to output, leaving out every
// comment line (first byte after its leading spaces and TABs is '*') and the
// leading spaces and TABs of every other line. Lines end at LF only; a NUL
// ends what is written of its line, LF included. Lines of any length are
// handled alike, in constant memory. Stops early only when output refuses a
// byte.
void strip_comments_and_indent(ByteStream input, ByteStream output);

// The same with -x, keeping an xBase program's meaning: a line that
// continues the one before is never left out and keeps one leading blank; a
// '*' line goes only when nothing continues into or out of it and it holds
// neither "*/" nor a NUL, and its line end stays, so that every later line
// keeps its number; the bodies of TEXT blocks, of dumps and the C text of
// HB_INLINE pass as they stand; every other line loses its leading blanks
// alone.
void strip_xbase(ByteStream input, ByteStream output);
