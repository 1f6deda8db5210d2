// The comment and indent stripper on any input.
#include "fuzz_check.h"
#include "host_fake.h"
#include "prgtrim_core.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    fake_host::reset();
    fake_host::put_file("in", input);
    const ByteStream in = open_for_reading("in");
    const ByteStream out = create_for_writing("out");
    strip_comments_and_indent(in, out);
    FUZZ_CHECK(close_stream(in) == 0);
    FUZZ_CHECK(close_stream(out) == 0);
    const std::string output = fake_host::file("out");

    // Only whole bytes of the input are left out: the output is a subsequence.
    std::size_t matched = 0;
    for (std::size_t place = 0; place < input.size() && matched < output.size(); ++place) {
        if (input[place] == output[matched]) ++matched;
    }
    FUZZ_CHECK(matched == output.size());
    FUZZ_CHECK(output.find('\0') == std::string::npos);
    FUZZ_CHECK(std::count(output.begin(), output.end(), '\n') <= std::count(input.begin(), input.end(), '\n'));
    // No output line starts with a blank or a star.
    for (std::size_t place = 0; place < output.size(); ++place) {
        if (place == 0 || output[place - 1] == '\n') {
            FUZZ_CHECK(output[place] != ' ' && output[place] != '\t' && output[place] != '*');
        }
    }
    return 0;
}
