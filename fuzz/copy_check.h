// One check for the copying filters: the filter run on any input, at one
// block size of the fake host, into a created file, an existing file or the
// console, with or without a few bytes written before it so that the
// output's room and the input's block do not line up, against the rule
// stated plainly.
#pragma once

#include "fuzz_check.h"
#include "host_fake.h"
#include "toolframe.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Picks the place and the offset from way (any number; six ways in all) and
// checks that filter(in, out) writes what model gives for input. An
// existing output is longer than the result for short inputs and shorter
// for long ones, so that both the cut and the growth are met.
template <typename Filter, typename Model>
void check_copy(const std::string& input, unsigned way, std::size_t block, Filter filter, Model model) {
    enum { CREATED, EXISTING, CONSOLE };
    const unsigned place = way % 3;
    const std::string before(way / 3 % 2 == 1 ? input.size() % 127 : 0, 'p');
    fake_host::reset();
    fake_host::set_block_size(block);
    fake_host::put_file("in", input);
    if (place == EXISTING) fake_host::put_file("out", std::string(input.size() / 2 + 200, 'z'));
    const ByteStream in = open_for_reading("in");
    const ByteStream out = place == EXISTING ? open_for_writing("out")
                           : place == CONSOLE ? CONSOLE_OUTPUT
                                              : create_for_writing("out");
    for (char byte : before) FUZZ_CHECK(write_byte(out, byte) == 0);
    filter(in, out);
    FUZZ_CHECK(close_stream(in) == 0);
    FUZZ_CHECK(close_stream(out) == 0);

    const std::string expected = before + model(input);
    if (place != CONSOLE) {
        FUZZ_CHECK(fake_host::file("out") == expected);
        return;
    }
    // The console sends every LF as CR LF.
    std::string shown;
    for (char byte : expected) shown += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
    FUZZ_CHECK(fake_host::console_output() == shown);
}

// The fuzzer's entry for a copying filter: the first byte picks the way,
// the rest is the input, run at every block size the fake host lends.
template <typename Filter, typename Model>
int fuzz_copy(const std::uint8_t* data, std::size_t size, Filter filter, Model model) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (std::size_t block : fake_host::BLOCK_SIZES) check_copy(input, data[0], block, filter, model);
    return 0;
}
