// The tools' whole view of the shared library: byte streams over files, the
// console and the printer, console messages, and the command frame that every
// tool runs around its own work.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

// A small integer naming an open stream: 0 console input, 1 console output,
// 2 and 3 standard input and output taken raw, 4 the printer, 5 to 12 the
// eight file slots; NO_STREAM names none.
using ByteStream = int;

inline constexpr ByteStream CONSOLE_INPUT = 0;
inline constexpr ByteStream CONSOLE_OUTPUT = 1;
inline constexpr ByteStream RAW_INPUT = 2;
inline constexpr ByteStream RAW_OUTPUT = 3;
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

// An option of a tool's own, written "-x" or "--xbase".
struct ToolOption {
    char letter; // a lower-case letter
    const char* long_name;
    const char* help_line; // its line in the --help paragraph, ending in a line feed
};

// The constant description by which a tool presents itself to the frame.
struct ToolDescription {
    const char* printed_name;
    bool takes_output;
    std::span<const UsageParagraph> usage_paragraphs;
    const char* banner_date;
    const char* banner_version;
    std::span<const ToolOption> options; // beyond the frame's own
};

// The streams the frame hands to a tool; output is NO_STREAM for a tool that
// takes none.
struct ToolStreams {
    ByteStream input;
    ByteStream output;
};

// ---- Byte streams -------------------------------------------------------

// "CON:" gives console input, "PRN:" and "LST:" the printer (in any letter
// case, whole names only), "-" standard input taken raw (no end at 0x1A);
// any other name opens that existing file in the lowest free slot. Returns
// NO_STREAM when every slot is taken or the system refuses (no such file, a
// folder); the slot then stays free.
[[nodiscard]] ByteStream open_for_reading(const char* name);

// Like open_for_reading, but "CON:" gives console output (every LF as CR LF),
// "-" standard output taken raw, and a file must exist already: it is
// written from its first byte and cut at the end of the new bytes when
// closed.
[[nodiscard]] ByteStream open_for_writing(const char* name);

// Like open_for_writing, but a file that does not exist is made. Either way
// the file holds exactly the bytes written once it is closed.
[[nodiscard]] ByteStream create_for_writing(const char* name);

// A stream's position lent to one loop, which then reads the bytes the
// stream holds a run at a time, or byte by byte, in its own variables. While
// it is lent the stream is used only through it; end_reading or end_writing
// hands the position back and must come before the stream is used otherwise
// or closed.
struct ByteReader {
    const unsigned char* next; // the first byte held and not yet taken
    const unsigned char* end;  // the end of the bytes held
    ByteStream stream;
};

struct ByteWriter {
    unsigned char* next; // where the next byte written goes
    unsigned char* end;  // the end of the room
    ByteStream stream;
};

[[nodiscard]] ByteReader begin_reading(ByteStream stream);
void end_reading(const ByteReader& reader);
[[nodiscard]] ByteWriter begin_writing(ByteStream stream);
void end_writing(const ByteWriter& writer);

// The bytes a reader holds are followed by this many more that may be read
// and mean nothing, so that a loop can look at a group of bytes at once
// without a check at every step.
inline constexpr std::size_t HELD_SLACK = 64;
// Likewise a writer's room is followed by this many bytes that may be
// written and mean nothing, so that a loop can store a block of fixed size
// and count only the bytes it meant.
inline constexpr std::size_t ROOM_SLACK = 64;

// The bytes the reader holds and has not taken.
[[nodiscard]] inline std::span<const unsigned char> held(const ByteReader& reader) {
    return {reader.next, reader.end};
}

// Takes the first count of the bytes held. Needs count <= held(reader).size().
inline void take(ByteReader& reader, std::size_t count) {
    assert(count <= held(reader).size());
    reader.next += count;
}

// Asks the stream for its next bytes; needs held(reader) to be empty. False
// at the end of the input, after a read failure (which close_stream then
// reports) and on a stream without read access: held stays empty, and every
// later fill gives false again. Console input ends at a 0x1A byte.
[[nodiscard]] bool fill(ByteReader& reader);

// Where the next bytes written go. Empty only on a stream that cannot be
// written (no write access, or a write has failed): the room is renewed as
// soon as put fills it.
[[nodiscard]] inline std::span<unsigned char> room(const ByteWriter& writer) { return {writer.next, writer.end}; }

namespace stream_detail {
// Hands the stream's full room to the host and renews it; -1 when that fails.
[[nodiscard]] int hand_over(ByteWriter& writer);
} // namespace stream_detail

// Counts the first count bytes of the room as written; needs count <=
// room(writer).size(). A room they fill goes to the host at once. Returns 0,
// or -1 when that failed; the room is then empty for good.
inline int put(ByteWriter& writer, std::size_t count) {
    assert(count <= room(writer).size());
    writer.next += count;
    return writer.next == writer.end ? stream_detail::hand_over(writer) : 0;
}

// The next byte, 0 to 255, or END_OF_INPUT where fill gives false.
[[nodiscard]] inline int read_byte(ByteReader& reader) {
    if (reader.next == reader.end && !fill(reader)) return END_OF_INPUT;
    return *reader.next++;
}

// Writes the low 8 bits of value. Returns 0, or -1 when the stream cannot be
// written.
inline int write_byte(ByteWriter& writer, int value) {
    if (writer.next == writer.end) return -1;
    *writer.next = static_cast<unsigned char>(value);
    return put(writer, 1);
}

namespace stream_detail {
int write_bytes_slowly(ByteWriter& writer, const unsigned char* from, const unsigned char* to);
} // namespace stream_detail

// Writes the bytes [from, to) through the room, as many rooms as they take.
// Returns 0, or -1 when the stream cannot be written.
inline int write_bytes(ByteWriter& writer, const unsigned char* from, const unsigned char* to) {
    const auto count = static_cast<std::size_t>(to - from);
    // Most runs are short and fit the room with some left, so nothing is handed over.
    if (count < room(writer).size()) {
        std::memcpy(writer.next, from, count);
        writer.next += count;
        return 0;
    }
    return stream_detail::write_bytes_slowly(writer, from, to);
}

// read_byte and write_byte on a stream that is not lent.
[[nodiscard]] int read_byte(ByteStream stream);
int write_byte(ByteStream stream, int value);

// Hands over pending bytes, cuts a file that was written at the end of the
// new bytes, closes the stream and frees its slot. Returns 0, or -1 when a
// read or write on the stream ever failed, the last bytes could not be
// handed over, or the stream was not open. Console output is delivered and
// the printer's job handed to the spooler.
[[nodiscard]] int close_stream(ByteStream stream);

// ---- Console messages ---------------------------------------------------

// Writes every byte of text to console output, each line feed as CR LF, and
// nothing more; the text has reached the host when this returns. A failure
// shows in the exit status (end_process).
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

// Like console_format, but into stream, line feeds unchanged.
void stream_format(ByteStream stream, const char* format, const char* text);
void stream_format(ByteStream stream, const char* format, double value);
void stream_format(ByteStream stream, const char* format, std::uint64_t count);

// ---- Command frame --------------------------------------------------------

// What a tool reads of its run. The frame keeps the rest of the command
// line, and where it stands in it, to itself: a process makes one run.
struct ToolRun {
    unsigned options; // bit letter - 'a' set: the tool's own option of that letter was given
    bool many_files;  // prgtally's table: two names or more, or -t
    const char* name; // the name of the file in hand
};

// Reads the command line. Returns the run when the tool is to work on
// files; otherwise writes the usage screen, the banner or one message and
// ends the process.
[[nodiscard]] ToolRun begin_tool_run(const ToolDescription& tool, int count, const char* const* arguments);

// Opens the streams of the run's next file and returns true, or false when
// no file is left. With one input (and one output) a file that cannot be
// opened or created ends the process with its message; over many files it
// is reported on standard error and passed over.
[[nodiscard]] bool open_tool_streams(ToolRun& run, ToolStreams& streams);

// Closes the streams of the file in hand and, with -i, puts the converted
// file in the place of the original. Returns true when all of it went well.
// With one input a failure ends the process with "Cannot read input file"
// (a read failed) or "Cannot write output file"; over many files it is
// reported on standard error, the original stays as it was, and false comes
// back.
bool close_tool_streams(ToolRun& run, ToolStreams streams);

// Writes the end of a line as text files end them on this system (LF, or
// CR LF on Windows and DOS) into stream, for the lines beyond the original
// forms.
void write_line_end(ByteStream stream);

// True when the tool's own option with this lower-case letter was given.
[[nodiscard]] inline bool option_given(const ToolRun& run, char letter) {
    assert(letter >= 'a' && letter <= 'z');
    return (run.options >> (letter - 'a') & 1u) != 0;
}

// Ends the process: STATUS_DONE, or STATUS_FILE_ERROR when a file of the
// run failed. Does not return.
[[noreturn]] void end_tool_run();

void write_usage_screen(const ToolDescription& tool);
void write_banner(const ToolDescription& tool);

// Ends the process with status; does not return. Console output still held
// is delivered first; if any of it could not be, the status is
// STATUS_FILE_ERROR instead of STATUS_DONE.
[[noreturn]] void end_process(ExitStatus status);

// The entry of every program: the working-memory check, then tool_main with
// the arguments. Does not return.
[[noreturn]] void start_process();

// Each program's own work, called once by start_process.
void tool_main(int count, const char* const* arguments);

#include "byte_search.h"
