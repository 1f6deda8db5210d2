/*
 * Checks the text that console_format hands to the fake host, where each "\n" of a message arrives
 * as "\r\n". The fake gathers the output of successive calls into one string that is compared
 * whole, so a test must reset it first: the fixture does so in SetUp, the parameterised test in
 * its own body. Real conversions are a table of format, value and expected text, run through that
 * one body.
 */
#include "host_fake.h"
#include "toolframe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { fake_host::reset(); }
};

TEST_F(ConsoleTest, TextConversionCarriesANameOfAnyLengthWhole) {
    const std::string name(5000, 'n');
    // The argument itself ends in "%s\n": its text is copied out, not read as a format, so that %s
    // must come through unchanged.
    console_format("\nCannot open input file %s\n", (name + "%s\n").c_str());
    EXPECT_EQ(fake_host::console_output(), "\r\nCannot open input file " + name + "%s\r\n\r\n");
}

TEST_F(ConsoleTest, FormatsWithoutAMatchingArgumentStandAsWritten) {
    console_format("\nMissing Output Filename\n");
    // "%%" uses up no argument, so the %s after it still gets "x"; %d then stands as written.
    console_format("100%% %s %d|", "x");
    console_format("%s and %s|", "one");
    // The letter decides the match: %.3f refuses text and %s refuses a number, and each is written
    // with its precision.
    console_format("%.3f|", "text");
    console_format("%s|", 1.5);
    console_format("tail %");
    EXPECT_EQ(fake_host::console_output(),
              "\r\nMissing Output Filename\r\n100% x %d|one and %s|%.3f|%s|tail %");
}

TEST_F(ConsoleTest, TextWidthPadsOnTheLeft) {
    // Width 5 less two letters leaves three blanks; the second conversion finds the argument used.
    console_format("[%5s][%1s]", "ab");
    EXPECT_EQ(fake_host::console_output(), "[   ab][%1s]");
}

struct RealCase {
    const char* format;
    double value;
    const char* text;
};

class RealConversionTest : public ::testing::TestWithParam<RealCase> {};

// A case is named by its place and the text it must give, "7_gives_10p063"
// for "10.063", so that its name is the same on every build and run.
std::string real_case_name(const ::testing::TestParamInfo<RealCase>& info) {
    // GoogleTest needs unique names of letters, digits and underscores; the index keeps apart
    // cases that give the same text, such as the two "0.001".
    std::string name = std::to_string(info.index) + "_gives_";
    for (const char* c = info.param.text; *c != '\0' && name.size() < 40; ++c) {
        if ((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z')) name += *c;
        else if (*c == '.') name += 'p';
        else if (*c == '-') name += "minus";
        else if (*c != ' ' && *c != '\r' && *c != '\n') name += '_';
    }
    return name;
}

TEST_P(RealConversionTest, RoundsTheExactValueHalfUp) {
    fake_host::reset();
    console_format(GetParam().format, GetParam().value);
    EXPECT_EQ(fake_host::console_output(), GetParam().text);
}

// Rounding goes by the exact binary value and by magnitude: 1.0 / 16 is 0.0625, a tie that gives
// 0.063, and -12.25 gives -12.3, while 0.49999999999999994 is just under a half and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealConversionTest,
    ::testing::Values(
        // Odd sixteenths are exact halves in the fourth place: always up.
        RealCase{"%.3f", 1.0 / 16, "0.063"}, RealCase{"%.3f", 5.0 / 16, "0.313"},
        RealCase{"%.3f", 9.0 / 16, "0.563"}, RealCase{"%.3f", 13.0 / 16, "0.813"},
        RealCase{"%.3f", 21.0 / 16, "1.313"}, RealCase{"%.3f", 3.0 / 16, "0.188"},
        RealCase{"%.3f", 161.0 / 16, "10.063"}, RealCase{"%.3f", 165.0 / 16, "10.313"},
        RealCase{"%.3f", 1601.0 / 16, "100.063"}, RealCase{"%.3f", 16000001.0 / 16, "1000000.063"},
        RealCase{"%.3f", 1e12 + 0.0625, "1000000000000.063"},
        // Not halves: the nearest, as from the exact value.
        RealCase{"%.3f", 3.0 / 7, "0.429"}, RealCase{"%.3f", 2.0, "2.000"},
        RealCase{"%.3f", static_cast<double>(9894.0f / 77.0f), "128.493"},
        RealCase{"%.3f", 1.0 / 2001, "0.000"}, RealCase{"%.3f", 2.0 / 2001, "0.001"},
        RealCase{"%.3f", 0.0005, "0.001"}, RealCase{"%.3f", 0.9995, "1.000"},
        RealCase{"%.3f", 0.0, "0.000"}, RealCase{"%.3f", -0.0, "0.000"},
        RealCase{"%.3f", 999.9996, "1000.000"},
        // Widths pad in front and never cut.
        RealCase{"%6.0f", 7, "     7"}, RealCase{"%6.0f", 10, "    10"}, RealCase{"%6.0f", 0, "     0"},
        RealCase{"%6.0f", 1234567, "1234567"}, RealCase{"%6.0f", 0.5, "     1"},
        RealCase{"%6.0f", 2.5, "     3"}, RealCase{"%6.0f", 1e20, "100000000000000000000"},
        RealCase{"%f", 0.1, "0.100000"}, RealCase{"%.0f", 0.49999999999999994, "0"},
        RealCase{"%8.2f", 3.14159, "    3.14"},
        // Negative values: the sign, then the magnitude's text.
        RealCase{"%.3f", -1.0 / 16, "-0.063"}, RealCase{"%6.0f", -7, "    -7"},
        RealCase{"%.3f", -0.0001, "-0.000"}, RealCase{"%3.1f", -12.25, "-12.3"},
        RealCase{"%.2f", 5e-324, "0.00"}, RealCase{"%.0f", 1.7976931348623157e308,
                                                   "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687817154045895351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586850845513394230458323690322294816580855933212334827479782620414472316873817718091929988125040402618412485836" "8"},
        RealCase{"%5.1f", 1.0 / 0.0, "  inf"}, RealCase{"%.1f", -1.0 / 0.0, "-inf"},
        RealCase{"ratio %.3f : 1\n", 0.25, "ratio 0.250 : 1\r\n"}),
    real_case_name);

} // namespace
