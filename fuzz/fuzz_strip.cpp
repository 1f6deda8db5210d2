// The comment and indent stripper on any input, against the rule stated
// plainly, into a created file, an existing file whose room starts part-way
// through its block, or the console, over blocks of every size the fake
// host lends.
#include "fuzz_check.h"
#include "host_fake.h"
#include "models.h"
#include "prgtrim_core.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void check(const std::string& input, int way, std::size_t block) {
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
        return;
    }
    std::string shown;
    for (char byte : expected) shown += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
    FUZZ_CHECK(fake_host::console_output() == shown);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (std::size_t block : fake_host::BLOCK_SIZES) check(input, data[0] % 3, block);
    return 0;
}
