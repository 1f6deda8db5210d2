// The comment and indent stripper on any input, against the rule stated
// plainly, into a created file, an existing file whose room starts part-way
// through its buffer, or the console.
#include "fuzz_check.h"
#include "host_fake.h"
#include "models.h"
#include "prgtrim_core.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int way = data[0] % 3;
    const std::string before(way == 1 ? data[0] % 127 : 0, 'p');
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    fake_host::reset();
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
        return 0;
    }
    std::string shown;
    for (char byte : expected) shown += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
    FUZZ_CHECK(fake_host::console_output() == shown);
    return 0;
}
