// The stream layer's parts that only the frame, the console messages and the
// tests use; the tools see toolframe.h alone.
#pragma once

#include "toolframe.h"

// Where console messages go when they are sent to standard error; never
// handed to a tool.
inline constexpr ByteStream MESSAGE_OUTPUT = 13;

// True for "CON:", "PRN:" and "LST:" in any letter case, and for "-": names
// that reach the console, the printer or standard input or output, never a
// file.
[[nodiscard]] bool is_reserved_name(const char* name);

// A new file for writing, made beside name with its permission bits, to be
// put in its place with host_replace once closed; NO_STREAM when it cannot
// be made.
[[nodiscard]] ByteStream create_replacement(const char* name);

// True when both streams are open on one regular file.
[[nodiscard]] bool streams_share_a_file(ByteStream first, ByteStream second);

// Closes a file stream on which nothing was written without handing over,
// cutting or reporting anything, and frees its slot.
void release_stream(ByteStream stream);

// Console messages go to standard error from now on (true), or to console
// output (false, as at start).
void send_messages_to_standard_error(bool to_standard_error);
[[nodiscard]] ByteStream message_stream();
// Hands what the message stream holds to the host.
void deliver_messages();
// Hands what standard output and the message stream hold to the host.
void deliver_console_output();

// The system's reason for the failure that the latest close_stream, or
// open, returned -1 for.
[[nodiscard]] const char* stream_failure_reason();

// How many of the eight file slots are in use.
[[nodiscard]] int open_file_slot_count();

// For tests: every slot free and empty, messages to console output.
void reset_streams();
