// Runs of a tool's core loop over the fake host, shared by the core tests
// of the three tools and of the xBase reader: the input in a file "in" of
// the fake host, the output in a file "out" or on standard output.
#pragma once

#include "hex.h"
#include "host_fake.h"
#include "toolframe.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

// A loop that copies what it makes of its input to its output.
using CopyLoop = void (*)(ByteStream input, ByteStream output);

// Starts the fake host afresh, lending blocks of block bytes, with a file
// "in" holding input, and opens it for reading.
inline ByteStream open_input(const std::string& input, std::size_t block = fake_host::DEFAULT_BLOCK) {
    fake_host::reset();
    fake_host::set_block_size(block);
    fake_host::put_file("in", input);
    return open_for_reading("in");
}

// Runs loop from the input into output, once before has been written to it
// byte by byte, and closes both.
inline void run_loop(CopyLoop loop, ByteStream input, ByteStream output, const std::string& before) {
    for (char byte : before) EXPECT_EQ(write_byte(output, byte), 0);
    loop(input, output);
    EXPECT_EQ(close_stream(input), 0);
    EXPECT_EQ(close_stream(output), 0);
}

// What loop makes of input, in a file "out" that it makes.
inline std::string copied(CopyLoop loop, const std::string& input, std::size_t block = fake_host::DEFAULT_BLOCK) {
    const ByteStream in = open_input(input, block);
    run_loop(loop, in, create_for_writing("out"), "");
    return fake_host::file("out");
}

// The same in an existing file "out" that held old, after before.
inline std::string copied_over(CopyLoop loop, const std::string& input, std::size_t block, const std::string& old,
                               const std::string& before) {
    const ByteStream in = open_input(input, block);
    fake_host::put_file("out", old);
    run_loop(loop, in, open_for_writing("out"), before);
    return fake_host::file("out");
}

// The same on standard output taken raw, after before.
inline std::string copied_raw(CopyLoop loop, const std::string& input, std::size_t block, const std::string& before) {
    const ByteStream in = open_input(input, block);
    run_loop(loop, in, RAW_OUTPUT, before);
    return fake_host::console_output();
}

// Compares loop with the plain model of its rules on input, at blocks of
// block bytes: into a file that it makes, into an existing longer one once
// before has been written, and, with raw, onto standard output after
// before. false after a failure that says which and where.
inline bool agrees_with_model(CopyLoop loop, std::string (*model)(const std::string&), const std::string& input,
                              std::size_t block, const std::string& before, bool raw, const std::string& where) {
    const std::string expected = model(input);
    EXPECT_EQ(hex(copied(loop, input, block)), hex(expected)) << where;
    EXPECT_EQ(hex(copied_over(loop, input, block, std::string(1000, '='), before)), hex(before + expected))
        << "over an existing file, " << where;
    if (raw) {
        EXPECT_EQ(hex(copied_raw(loop, input, block, before)), hex(before + expected)) << "raw, " << where;
    }
    return !::testing::Test::HasFailure();
}

// What count finds in input read from a file, and from standard input
// taken raw.
template <typename Count>
auto counted(Count count, const std::string& input, std::size_t block = fake_host::DEFAULT_BLOCK) {
    const ByteStream in = open_input(input, block);
    const auto tally = count(in);
    EXPECT_EQ(close_stream(in), 0);
    return tally;
}

template <typename Count>
auto counted_raw(Count count, const std::string& input, std::size_t block) {
    fake_host::reset();
    fake_host::set_block_size(block);
    fake_host::set_console_input(input);
    const auto tally = count(RAW_INPUT);
    EXPECT_EQ(close_stream(RAW_INPUT), 0);
    return tally;
}

// size bytes picked from the first letters of alphabet by a generator that
// starts from seed and leaves it where it got to; with long_runs, a pick
// of either of the first two letters gives a run of 150 of it.
inline std::string mixed_text(unsigned& seed, int size, const char* alphabet, unsigned letters, bool long_runs) {
    std::string text;
    for (int place = 0; place < size; ++place) {
        seed = seed * 1103515245u + 12345u;
        const unsigned pick = (seed >> 16) % letters;
        text += long_runs && pick < 2 ? std::string(150, alphabet[pick]) : std::string(1, alphabet[pick]);
    }
    return text;
}
