// Test-only control of the fake host: files in memory, captured console and
// printer output, and faults on demand.
#pragma once

#include "host.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fake_host {

struct Faults {
    bool refuse_memory = false;
    bool refuse_open = false;      // every open and create fails
    bool refuse_create = false;    // only host_create and host_create_replacement fail
    long read_error_at = -1;       // a read that would deliver this offset of a file fails
    long space = -1;               // bytes the files may grow by in all; a write beyond stops there and fails
    long write_error_at = -1;      // a write that would reach this offset of a file stops there and fails
    bool close_fails = false;
    bool cut_fails = false;
    bool replace_fails = false;
    bool console_write_fails = false;
    bool console_read_fails = false;
    bool printer_fails = false;
};

// Forgets every file, fault, capture and count, and resets the stream layer;
// blocks are then DEFAULT_BLOCK bytes.
void reset();
Faults& faults();

// The size of the blocks the host lends: each read lends at most this many
// bytes, and a file's bytes are delivered when a room of this size is full
// (then each entry of writes is one), or at its cut or close.
inline constexpr std::size_t DEFAULT_BLOCK = 128;
void set_block_size(std::size_t size);
// Sizes that put a block's edges everywhere a loop could stumble: one byte,
// just under, at and over the usual 128, odd, and larger than most inputs.
inline constexpr std::size_t BLOCK_SIZES[] = {1, 127, 128, 4099, 200000};

void put_file(const std::string& name, const std::string& bytes);
// A name that is there but is no regular file (a folder, a device, a link).
void put_other(const std::string& name);
// A read-only file of pattern repeated, made as it is read, for inputs far
// larger than memory.
void put_repeated_file(const std::string& name, const std::string& pattern, unsigned long long repetitions);
// Makes alias reach the file name, as a hard link does.
void link_file(const std::string& name, const std::string& alias);
[[nodiscard]] bool has_file(const std::string& name);
[[nodiscard]] std::string file(const std::string& name);
// The size of every host_write on the file, in order.
[[nodiscard]] std::vector<int> writes(const std::string& name);
// The names of every file there, in order.
[[nodiscard]] std::vector<std::string> names();

// The habits the host answers with; POSIX's at first.
HostHabits& habits();
// The names host_first_match and host_next_match give for pattern.
void put_matches(const std::string& pattern, const std::vector<std::string>& names);

void set_command_tail(const std::string& tail);
void set_console_input(const std::string& bytes);
// The files that standard input and output stand for, as host_output_is_input
// sees them ("" for the console); the console's bytes stay where they are.
void redirect_standard_streams(const std::string& input_file, const std::string& output_file);
[[nodiscard]] std::string console_output();
[[nodiscard]] std::string error_output();
[[nodiscard]] std::string printer_output();
[[nodiscard]] int printer_jobs();

} // namespace fake_host
