/*
 * Checks how split_command_line cuts a line into UTF-8 arguments, by a table of small lines and by
 * lines at the length limit. The table cases and the longest lines go through split, which copies
 * the result into strings, so that whole argument lists can be compared. The line that is one unit
 * too long calls split_command_line directly, because split expects success.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct LineCase {
    // Also the suffix of the generated test's name, so it must be unique and free of blanks.
    const char* name;
    std::wstring line;
    std::vector<std::string> arguments; // slot 0, the program name, first
};

std::vector<std::string> split(const std::wstring& line) {
    // Static because the buffers take over 100 KB; each call overwrites them, hence the copies
    // returned.
    static ArgumentList list;
    EXPECT_TRUE(split_command_line(line.c_str(), list));
    std::vector<std::string> arguments;
    for (int index = 0; index < list.count; ++index) arguments.push_back(list.arguments[index]);
    EXPECT_EQ(list.arguments[list.count], nullptr);
    return arguments;
}

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, SplitsAsTheCRuntimeDoes) { EXPECT_EQ(split(GetParam().line), GetParam().arguments); }

// In "c""" the first mark opens, the next two give one literal mark and the last closes, leaving
// c". Three backslashes before a mark give one backslash and a literal mark.
const LineCase LINE_CASES[] = {
    {"plain", L"prgtrim a.prg b.prg", {"prgtrim", "a.prg", "b.prg"}},
    {"blanks_and_tabs", L"prgtrim \t a.prg\t\tb.prg  \t", {"prgtrim", "a.prg", "b.prg"}},
    {"nothing_after_the_name", L"prgtrim", {"prgtrim"}},
    {"empty_line", L"", {""}},
    {"blank_before_the_name", L" a.prg", {"", "a.prg"}},
    {"quoted_blank", L"prgtrim \"my file.prg\" out.prg", {"prgtrim", "my file.prg", "out.prg"}},
    {"quotes_inside", L"p a\"b c\"d e", {"p", "ab cd", "e"}},
    {"empty_argument", L"p \"\" x", {"p", "", "x"}},
    {"unclosed_quote", L"p \"a b", {"p", "a b"}},
    {"backslashes_alone", L"p a\\b\\\\c\\ d\\", {"p", "a\\b\\\\c\\", "d\\"}},
    {"even_backslashes_quote", L"p a\\\\\"b c\"", {"p", "a\\b c"}},
    {"closing_quote_after_backslashes", L"p \"my dir\\\\\" x", {"p", "my dir\\", "x"}},
    {"odd_backslashes_quote", L"p a\\\"b a\\\\\\\"b", {"p", "a\"b", "a\\\"b"}},
    {"doubled_quote_inside_quotes", L"p \"a\"\"b\" \"c\"\"\"", {"p", "a\"b", "c\""}},
    {"doubled_quote_outside_quotes", L"p a\"\"b", {"p", "ab"}},
    {"program_name_quoted", L"\"C:\\Program Files\\x.exe\" a", {"C:\\Program Files\\x.exe", "a"}},
    {"program_name_keeps_backslashes", L"C:\\x\\\"y z\" a", {"C:\\x\\y z", "a"}},
    {"accented_letters", L"p caf\u00e9.prg \u00c9T\u00c9.PRG", {"p", "caf\xc3\xa9.prg", "\xc3\x89T\xc3\x89.PRG"}},
    {"surrogate_pair", L"p \xD834\xDD1E.prg", {"p", "\xF0\x9D\x84\x9E.prg"}},
    {"lone_surrogate", L"p a\xD800.prg", {"p", "a\xED\xA0\x80.prg"}},
};

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest, ::testing::ValuesIn(LINE_CASES),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// The fixed buffers hold the worst lines the system can hand over.
TEST(CommandLineLimits, TheLongestLinesFit) {
    // Grows to exactly 32767 units: p and 16383 times blank and a. The 16384 arguments and the
    // closing null fill all 16385 slots.
    std::wstring many = L"p";
    while (many.size() + 2 <= COMMAND_LINE_UNITS) many += L" a";
    const std::vector<std::string> arguments = split(many);
    EXPECT_EQ(arguments.size(), (COMMAND_LINE_UNITS - 1) / 2 + 1);
    EXPECT_EQ(arguments.back(), "a");

    // An empty argument costs three units, so 10922 of them fit after p.
    std::wstring empties = L"p";
    while (empties.size() + 3 <= COMMAND_LINE_UNITS) empties += L" \"\"";
    EXPECT_EQ(split(empties).size(), (COMMAND_LINE_UNITS - 1) / 3 + 1);

    // Each of these units takes three bytes of UTF-8.
    const std::wstring wide = L"p " + std::wstring(COMMAND_LINE_UNITS - 2, L'\u20ac');
    const std::vector<std::string> wide_arguments = split(wide);
    ASSERT_EQ(wide_arguments.size(), 2u);
    EXPECT_EQ(wide_arguments[1].size(), 3u * (COMMAND_LINE_UNITS - 2));
}

TEST(CommandLineLimits, ALongerLineIsRefused) {
    static ArgumentList list;
    // 32768 units, one over the limit.
    const std::wstring line = L"p " + std::wstring(COMMAND_LINE_UNITS - 1, L'a');
    EXPECT_FALSE(split_command_line(line.c_str(), list));
    EXPECT_EQ(list.count, 0);
}

} // namespace
