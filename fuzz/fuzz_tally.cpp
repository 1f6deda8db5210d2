// The line tally and its report on any input.
#include "fuzz_check.h"
#include "host_fake.h"
#include "prgtally_core.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    fake_host::reset();
    fake_host::put_file("in", input);
    const ByteStream in = open_for_reading("in");
    const LineTally tally = tally_lines(in);
    FUZZ_CHECK(close_stream(in) == 0);
    FUZZ_CHECK(tally.total_lines == static_cast<std::uint64_t>(std::count(input.begin(), input.end(), '\n')));
    FUZZ_CHECK(tally.comment_lines <= tally.total_lines);
    // The comment lines by their definition, one line at a time: ended by a
    // LF, and '*' the first byte after the line's spaces and TABs.
    std::uint64_t comments = 0;
    for (std::size_t start = 0, end; (end = input.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::size_t first = input.find_first_not_of(" \t", start);
        comments += first < end && input[first] == '*';
    }
    FUZZ_CHECK(tally.comment_lines == comments);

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
