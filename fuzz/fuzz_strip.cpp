// The comment and indent stripper on any input, against the rule stated
// plainly, into a created file, an existing file whose room starts part-way
// through its block, or the console, over blocks of every size the fake
// host lends.
#include "fuzz_check.h"
#include "host_fake.h"
#include "models.h"
#include "prgtrim_core.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string stripped_xbase(const std::string& input) {
    fake_host::reset();
    fake_host::put_file("in", input);
    const ByteStream in = open_for_reading("in");
    const ByteStream out = create_for_writing("out");
    strip_xbase(in, out);
    FUZZ_CHECK(close_stream(in) == 0);
    FUZZ_CHECK(close_stream(out) == 0);
    return fake_host::file("out");
}

bool is_subsequence(const std::string& part, const std::string& whole) {
    std::size_t matched = 0;
    for (std::size_t place = 0; place < whole.size() && matched < part.size(); ++place) {
        if (whole[place] == part[matched]) ++matched;
    }
    return matched == part.size();
}

// -x keeps only ever more than the default, keeps every line end, and
// leaves its own output as it is.
void check_xbase(const std::string& input) {
    const std::string trimmed = stripped_xbase(input);
    FUZZ_CHECK(is_subsequence(model::trimmed(input), trimmed));
    FUZZ_CHECK(std::count(trimmed.begin(), trimmed.end(), '\n') == std::count(input.begin(), input.end(), '\n'));
    FUZZ_CHECK(stripped_xbase(trimmed) == trimmed);
}

} // namespace

namespace {

// True when the output went to a file.
bool check(const std::string& input, int way, std::size_t block) {
    const std::string before(way == 1 ? input.size() % 127 : 0, 'p');
    fake_host::reset();
    fake_host::set_block_size(block);
    fake_host::put_file("in", input);
    if (way == 1) fake_host::put_file("out", std::string(input.size() + 300, 'z'));
    const ByteStream in = open_for_reading("in");
    const ByteStream out = way == 1 ? open_for_writing("out") : way == 2 ? CONSOLE_OUTPUT : create_for_writing("out");
    for (char byte : before) FUZZ_CHECK(write_byte(out, byte) == 0);
    strip_comments_and_indent(in, out);
    FUZZ_CHECK(close_stream(in) == 0);
    FUZZ_CHECK(close_stream(out) == 0);

    const std::string expected = before + model::trimmed(input);
    if (way != 2) {
        FUZZ_CHECK(fake_host::file("out") == expected);
        return true;
    }
    std::string shown;
    for (char byte : expected) shown += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
    FUZZ_CHECK(fake_host::console_output() == shown);
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    bool to_file = false;
    for (std::size_t block : fake_host::BLOCK_SIZES) to_file = check(input, data[0] % 3, block);
    if (to_file) check_xbase(input);
    return 0;
}
