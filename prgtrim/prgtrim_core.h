#pragma once

#include "toolframe.h"

#include <cstddef>
#include <cstring>

// Most runs written are short: one of up to SHORT_RUN bytes that fits the
// room is moved as a block of that fixed size, which the slack after the
// bytes a reader holds and after a writer's room allows; the bytes past the
// run mean nothing and are overwritten by the next. A copy of a size known
// to the compiler costs no branch on the run's length.
inline constexpr std::size_t SHORT_RUN = 64;
static_assert(HELD_SLACK >= SHORT_RUN && ROOM_SLACK >= SHORT_RUN);

// Writes the bytes [from, to), followed by the slack of held bytes, into
// out. Returns 0, or -1 when out cannot be written.
inline int write_run(ByteWriter& out, const unsigned char* from, const unsigned char* to) {
    const auto count = static_cast<std::size_t>(to - from);
    if (count <= SHORT_RUN && count < room(out).size()) {
        std::memcpy(out.next, from, SHORT_RUN);
        out.next += count;
        return 0;
    }
    return write_bytes(out, from, to);
}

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
