// The real-number conversion against an exact decimal rounding of the same
// value: the C library prints every double's exact expansion with enough
// places, and rounding that text half up is plain digit work.
#include "fuzz_check.h"
#include "host_fake.h"
#include "toolframe.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Rounds the exact text of magnitude half up to precision places.
std::string rounded(double magnitude, int precision) {
    static char exact[2048];
    std::snprintf(exact, sizeof exact, "%.1100f", magnitude);
    std::string text = exact;
    const std::size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(precision));
    if (text[point + 1 + static_cast<std::size_t>(precision)] >= '5') {
        std::size_t place = digits.size();
        while (place > 0 && digits[place - 1] == '9') digits[--place] = '0';
        if (place == 0) {
            digits.insert(0, "1");
        } else {
            ++digits[place - 1];
        }
    }
    const std::size_t integer_digits = digits.size() - static_cast<std::size_t>(precision);
    return precision == 0 ? digits : digits.substr(0, integer_digits) + "." + digits.substr(integer_digits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value)) return 0;
    const int precision = data[8] % 40;
    const int width = data[9] % 48;
    char format[32];
    std::snprintf(format, sizeof format, "%%%d.%df", width, precision);

    fake_host::reset();
    console_format(format, value);
    std::string expected = (value < 0 ? "-" : "") + rounded(std::fabs(value), precision);
    if (expected.size() < static_cast<std::size_t>(width)) expected.insert(0, static_cast<std::size_t>(width) - expected.size(), ' ');
    FUZZ_CHECK(fake_host::console_output() == expected);
    return 0;
}
