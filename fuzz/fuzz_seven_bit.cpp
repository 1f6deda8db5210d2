// The seven-bit filter on any input, into a created file (fresh, or with a
// few bytes written before, so that its room and the input's buffer do not
// line up), an existing file (one transfer per byte) or the console.
#include "fuzz_check.h"
#include "host_fake.h"
#include "sevenbit_core.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int way = data[0] % 4;
    const std::string before(way == 3 ? data[0] % 127 : 0, 'p');
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    fake_host::reset();
    fake_host::put_file("in", input);
    if (way == 1) fake_host::put_file("out", std::string(input.size() / 2, 'z'));
    const ByteStream in = open_for_reading("in");
    const ByteStream out = way == 1 ? open_for_writing("out") : way == 2 ? CONSOLE_OUTPUT : create_for_writing("out");
    for (char byte : before) FUZZ_CHECK(write_byte(out, byte) == 0);
    filter_seven_bit(in, out);
    FUZZ_CHECK(close_stream(in) == 0);
    FUZZ_CHECK(close_stream(out) == 0);

    std::string output = way == 2 ? fake_host::console_output() : fake_host::file("out").substr(before.size());
    if (way == 2) {
        // The console sends every LF of the data as CR LF; undo that.
        std::string data_bytes;
        for (std::size_t place = 0; place < output.size(); ++place) {
            if (output[place] == '\r' && place + 1 < output.size() && output[place + 1] == '\n') continue;
            data_bytes += output[place];
        }
        output = data_bytes;
    }
    FUZZ_CHECK(output.size() == input.size());
    for (std::size_t place = 0; place < output.size(); ++place) {
        const auto byte = static_cast<unsigned char>(output[place]);
        const bool cr_of_pair = byte == '\r' && place + 1 < output.size() && output[place + 1] == '\n';
        const bool lf_of_pair = byte == '\n' && place > 0 && output[place - 1] == '\r';
        FUZZ_CHECK((byte >= 0x20 && byte <= 0x7E) || byte == '\t' || cr_of_pair || lf_of_pair);
        // A pair in the output was a pair in the input.
        if (cr_of_pair) FUZZ_CHECK(input[place] == '\r' && input[place + 1] == '\n');
    }
    return 0;
}
