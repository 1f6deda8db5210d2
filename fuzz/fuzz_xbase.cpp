// prgtrim -x and prgtally -x on any input: byte for byte and count for
// count what the plain model of the rules gives, with the input shifted
// against the stream layer's buffers and over blocks of every size the fake
// host lends; and the properties the rules promise.
#include "fuzz_check.h"
#include "host_fake.h"
#include "models.h"
#include "prgtally_core.h"
#include "prgtrim_core.h"
#include "xbase_model.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string trimmed(const std::string& input, std::size_t block = fake_host::DEFAULT_BLOCK) {
    fake_host::reset();
    fake_host::set_block_size(block);
    fake_host::put_file("in", input);
    fake_host::put_file("out", "");
    const ByteStream in = open_for_reading("in");
    const ByteStream out = open_for_writing("out");
    strip_xbase(in, out);
    FUZZ_CHECK(close_stream(in) == 0);
    FUZZ_CHECK(close_stream(out) == 0);
    return fake_host::file("out");
}

LineTally tallied(const std::string& input, std::size_t block = fake_host::DEFAULT_BLOCK) {
    fake_host::reset();
    fake_host::set_block_size(block);
    fake_host::put_file("in", input);
    const ByteStream in = open_for_reading("in");
    const LineTally tally = tally_xbase_lines(in);
    FUZZ_CHECK(close_stream(in) == 0);
    return tally;
}

bool is_subsequence(const std::string& part, const std::string& whole) {
    std::size_t at = 0;
    for (char byte : whole) {
        if (at < part.size() && part[at] == byte) ++at;
    }
    return at == part.size();
}

// No line has a CR among the blanks before its first other byte.
bool no_cr_leads_a_line(const std::string& input) {
    bool leading = true;
    for (char byte : input) {
        if (byte == '\r' && leading) return false;
        if (byte == '\n') leading = true;
        else if (byte != ' ' && byte != '\t') leading = false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte shifts the rest against the buffers, by blank lines
    // that leave every rule as it was.
    const std::string input = std::string(data[0] % 130, '\n') + std::string(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::string out = trimmed(input);
    const LineTally tally = tallied(input);

    // Every line keeps its number, and a second trim changes nothing.
    FUZZ_CHECK(std::count(out.begin(), out.end(), '\n') == std::count(input.begin(), input.end(), '\n'));
    FUZZ_CHECK(trimmed(out) == out);
    // Trimming keeps the program lines, and turns comment lines only into blank ones.
    const LineTally after = tallied(out);
    FUZZ_CHECK(after.total_lines - after.comment_lines - after.blank_lines ==
               tally.total_lines - tally.comment_lines - tally.blank_lines);
    FUZZ_CHECK(after.comment_lines + after.blank_lines == tally.comment_lines + tally.blank_lines);
    // -x only ever keeps more than the default rules.
    if (no_cr_leads_a_line(input)) FUZZ_CHECK(is_subsequence(model::trimmed(input), out));

    // And all of it as the rules say.
    FUZZ_CHECK(out == model::xbase_trimmed(input));
    const model::XbaseTally expected = model::xbase_tally(input);
    FUZZ_CHECK(tally.total_lines == expected.total_lines);
    FUZZ_CHECK(tally.comment_lines == expected.comment_lines);
    FUZZ_CHECK(tally.blank_lines == expected.blank_lines);
    for (std::size_t block : fake_host::BLOCK_SIZES) {
        FUZZ_CHECK(trimmed(input, block) == out);
        const LineTally again = tallied(input, block);
        FUZZ_CHECK(again.total_lines == tally.total_lines && again.comment_lines == tally.comment_lines &&
                   again.blank_lines == tally.blank_lines);
    }
    return 0;
}
