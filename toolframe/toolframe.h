// The tools' whole view of the shared library: byte streams over files, the
// console and the printer, console messages, and the command frame that every
// tool runs around its own work.
#pragma once

#include <cstdint>
#include <span>

// A small integer naming an open stream: 0 console input, 1 console output,
// 4 the printer, 5 to 12 the eight file slots; NO_STREAM names none.
using ByteStream = int;

inline constexpr ByteStream CONSOLE_INPUT = 0;
inline constexpr ByteStream CONSOLE_OUTPUT = 1;
inline constexpr ByteStream PRINTER = 4;
inline constexpr ByteStream FIRST_FILE_STREAM = 5;
inline constexpr ByteStream LAST_FILE_STREAM = 12;
inline constexpr ByteStream NO_STREAM = -1;

// What read_byte gives at the end of the input and after a read failure.
// Bytes come back as 0 to 255, so no byte is ever taken for it.
inline constexpr int END_OF_INPUT = -1;

enum ExitStatus : int {
    STATUS_DONE = 0,
    STATUS_FILE_ERROR = 1,
    STATUS_NO_MEMORY = 2,
    STATUS_ARITHMETIC_ERROR = 2,
};

// One paragraph of a usage screen: lines that each end in a line feed.
using UsageParagraph = std::span<const char* const>;

// The constant description by which a tool presents itself to the frame.
struct ToolDescription {
    const char* printed_name;
    bool takes_output;
    std::span<const UsageParagraph> usage_paragraphs;
    const char* banner_date;
    const char* banner_version;
};

// The streams the frame hands to a tool; output is NO_STREAM for a tool that
// takes none.
struct ToolStreams {
    ByteStream input;
    ByteStream output;
};

// ---- Byte streams -------------------------------------------------------

// "CON:" gives console input, "PRN:" and "LST:" the printer (in any letter
// case, whole names only); any other name opens that existing file in the
// lowest free slot. Returns NO_STREAM when every slot is taken or the system
// refuses (no such file, a directory); the slot then stays free.
[[nodiscard]] ByteStream open_for_reading(const char* name);

// Like open_for_reading, but "CON:" gives console output and a file must
// exist already: it is written from its first byte, one transfer per byte,
// and cut at the end of the new bytes when closed.
[[nodiscard]] ByteStream open_for_writing(const char* name);

// Like open_for_writing, but a file is created, or emptied if it exists, and
// written in transfers of 128 bytes.
[[nodiscard]] ByteStream create_for_writing(const char* name);

// The next byte of the stream, 0 to 255, or END_OF_INPUT at its end, after a
// read failure (which close_stream then reports), and on a stream that has no
// read access. A file stays at its end once there; console input also ends at
// a 0x1A byte.
[[nodiscard]] int read_byte(ByteStream stream);

// Writes the low 8 bits of value. Returns 0, or -1 when the stream has no
// write access or the write failed; after a failure every later write on the
// stream fails too, and close_stream reports it.
int write_byte(ByteStream stream, int value);

// A stream lent to one per-byte loop: read_byte and write_byte on it do just
// what they do on the stream, but keep the stream's position in the loop's
// own variables, so that a byte costs a compare and a load or store rather
// than a round trip through memory. While it is lent, the stream is used only
// through it; end_reading or end_writing hands the position back, and must
// come before the stream is used otherwise or closed.
struct ByteReader {
    const unsigned char* end; // the end of the bytes read ahead
    int index;                // from end: negative while bytes are left
    ByteStream stream;
};

struct ByteWriter {
    unsigned char* end; // the end of the room for bytes
    int index;          // from end: negative while room is left
    ByteStream stream;
};

[[nodiscard]] ByteReader begin_reading(ByteStream stream);
void end_reading(ByteReader reader);
[[nodiscard]] ByteWriter begin_writing(ByteStream stream);
void end_writing(ByteWriter writer);

inline int read_byte(ByteReader& reader);
inline int write_byte(ByteWriter& writer, int value);

// For loops that take a run of bytes at once: the bytes the reader holds are
// reader.end[reader.index] onwards, -reader.index of them; the writer's room
// starts at writer.end[writer.index], -writer.index bytes long.

// Takes count of the bytes the reader holds as read.
inline void take_bytes(ByteReader& reader, int count) { reader.index += count; }

// Gives back the byte that read_byte on this reader has just returned; the
// next read_byte returns it again.
inline void unread_byte(ByteReader& reader) { --reader.index; }

// Counts count bytes that the caller has put into the writer's room as
// written. When they fill it, the buffer goes to the host at once, as with
// write_byte; returns -1 when that fails, else 0.
inline int put_bytes(ByteWriter& writer, int count);

// Hands over pending bytes, closes the stream and frees its slot. Returns 0,
// or -1 when a read or write on the stream ever failed, the last bytes could
// not be handed over, or the stream was not open. Console output is flushed
// and the printer's job handed to the spooler.
[[nodiscard]] int close_stream(ByteStream stream);

// ---- Console messages ---------------------------------------------------

// Writes every byte of text to console output, each line feed as CR LF, and
// nothing more. A failure shows in the exit status (end_process).
void console_text(const char* text);

// Writes format with console_text, its first conversion (if any) replaced by
// the argument: "%s" takes a text of any length, "%W.Pf" a real number
// rounded half up from its exact value, or a count, which it shows exactly at
// any size. A conversion that does not fit the argument is written as it
// stands, and "%%" is a percent sign.
void console_format(const char* format);
void console_format(const char* format, const char* text);
void console_format(const char* format, double value);
void console_format(const char* format, std::uint64_t count);

// ---- Command frame --------------------------------------------------------

// The dispatch every tool runs first. Returns only when the tool is to do its
// work; writes the usage screen, the banner or one file message and ends the
// process otherwise.
[[nodiscard]] ToolStreams open_tool_streams(const ToolDescription& tool, int count,
                                            const char* const* arguments);

void write_usage_screen(const ToolDescription& tool);
void write_banner(const ToolDescription& tool);

// Closes the input and, for a tool that takes one, the output. Returns when
// both closed cleanly; otherwise writes "Cannot read input file" (a read
// failed) or "Cannot write output file" (a write failed) with the name as
// typed and ends the process with STATUS_FILE_ERROR.
void close_tool_streams(const ToolDescription& tool, ToolStreams streams,
                        const char* const* arguments);

// Ends the process with status; does not return. Console output still held
// is delivered first; if any of it could not be, the status is
// STATUS_FILE_ERROR instead of STATUS_DONE.
[[noreturn]] void end_process(ExitStatus status);

// The entry of every program: the working-memory check, then tool_main with
// the process's arguments. Does not return.
[[noreturn]] void start_process();

// Each program's own work, called once by start_process.
void tool_main(int count, const char* const* arguments);

#include "stream_fast_path.h"
#include "byte_search.h"
