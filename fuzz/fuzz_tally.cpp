// The line tally and its report on any input, the tally over blocks of
// every size the fake host lends.
#include "fuzz_check.h"
#include "host_fake.h"
#include "models.h"
#include "prgtally_core.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const model::Tally counted = model::tally(input);
    LineTally tally{};
    for (std::size_t block : fake_host::BLOCK_SIZES) {
        fake_host::reset();
        fake_host::set_block_size(block);
        fake_host::put_file("in", input);
        const ByteStream in = open_for_reading("in");
        tally = tally_lines(in);
        FUZZ_CHECK(close_stream(in) == 0);
        FUZZ_CHECK(tally.total_lines == counted.total_lines);
        FUZZ_CHECK(tally.comment_lines == counted.comment_lines);
    }

    // -x counts the same lines, of which comment and blank lines are a part.
    fake_host::reset();
    fake_host::put_file("in", input);
    const ByteStream again = open_for_reading("in");
    const LineTally xbase = tally_xbase_lines(again);
    FUZZ_CHECK(close_stream(again) == 0);
    FUZZ_CHECK(xbase.total_lines == counted.total_lines);
    FUZZ_CHECK(xbase.comment_lines + xbase.blank_lines <= xbase.total_lines);

    // With program lines to divide by, the report shows the counts exactly.
    if (tally.comment_lines == tally.total_lines) return 0;
    write_tally_report(tally);
    char expected[256];
    std::snprintf(expected, sizeof expected,
                  "\r\nThere were  : %6llu comment lines\r\n            : %6llu program lines\r\n"
                  "            : %6llu total   lines\r\n\r\nThe ratio of comment to code lines is ",
                  static_cast<unsigned long long>(tally.comment_lines),
                  static_cast<unsigned long long>(tally.total_lines - tally.comment_lines),
                  static_cast<unsigned long long>(tally.total_lines));
    const std::string report = fake_host::console_output();
    FUZZ_CHECK(report.compare(0, std::string(expected).size(), expected) == 0);
    FUZZ_CHECK(report.size() > 6 && report.compare(report.size() - 6, 6, " : 1\r\n") == 0);
    return 0;
}
