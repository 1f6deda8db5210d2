/*
 * Runs console_units over lists of blocks, as a stream of writes would reach it, and compares the
 * joined output with the expected units. One carry goes through all calls of a case, which covers
 * characters split between blocks. Each case is a row of a table, so a new one needs no further
 * code.
 */
#include "console_units.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A code page whose bytes from 0x80 show as the private-use units U+E080 to
// U+E0FF, so that a stray byte is told from a character.
struct Strays {
    wchar_t table[256];
    Strays() {
        for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<wchar_t>(byte < 0x80 ? byte : 0xE000 + byte);
    }
};

// The units for blocks given one call each; the last call is final.
std::wstring show(const std::vector<std::string>& blocks) {
    static const Strays strays;
    Utf8Carry carry{};
    std::wstring shown;
    for (size_t index = 0; index < blocks.size(); ++index) {
        const std::string& block = blocks[index];
        // The four units more are the room console_units asks for, as carried bytes may come out
        // before the block's own.
        std::vector<wchar_t> units(block.size() + 4);
        const int length = console_units(reinterpret_cast<const unsigned char*>(block.data()),
                                         static_cast<int>(block.size()), index + 1 == blocks.size(), carry,
                                         strays.table, units.data());
        EXPECT_LE(length, static_cast<int>(block.size()) + 4);
        shown.append(units.data(), static_cast<size_t>(length));
    }
    // The final call writes every byte, so nothing may stay behind.
    EXPECT_EQ(carry.count, 0);
    return shown;
}

struct ShowCase {
    const char* name;
    std::vector<std::string> blocks;
    std::wstring shown;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const ShowCase& c, std::ostream* out) { *out << c.name; }

class ConsoleUnitsTest : public ::testing::TestWithParam<ShowCase> {};

TEST_P(ConsoleUnitsTest, ShowsWhatWasWritten) { EXPECT_EQ(show(GetParam().blocks), GetParam().shown); }

// A hex escape runs on while hex digits follow, which is why L"b" is a literal of its own: \xE082b
// would be read as one escape.
const ShowCase SHOW_CASES[] = {
    {"ascii", {"Cannot open input file a.prg\r\n"}, L"Cannot open input file a.prg\r\n"},
    {"name_in_utf8", {"caf\xc3\xa9.prg"}, L"caf\u00e9.prg"},
    {"code_page_bytes", {"caf\xe9 \x82\xff"}, L"caf\xE0E9 \xE082\xE0FF"},
    {"four_bytes", {"\xf0\x9d\x84\x9e"}, L"\xD834\xDD1E"},
    {"character_across_blocks", {"caf\xc3", "\xa9!"}, L"caf\u00e9!"},
    {"four_bytes_across_three_blocks", {"\xf0", "\x9d", "\x84\x9e."}, L"\xD834\xDD1E."},
    {"carry_then_no_character", {"a\xe2\x82", "b"}, L"a\xE0E2\xE082" L"b"},
    {"carry_then_a_new_lead", {"\xe2", "\xc3\xa9"}, L"\xE0E2\u00e9"},
    {"cut_short_at_the_end", {"ab\xe2\x82"}, L"ab\xE0E2\xE082"},
    {"carry_cut_short_at_the_end", {"\xf0\x9d", "\x84"}, L"\xE0F0\xE09D\xE084"},
    {"empty_final_block", {"x\xc3", ""}, L"x\xE0C3"},
};

INSTANTIATE_TEST_SUITE_P(Blocks, ConsoleUnitsTest, ::testing::ValuesIn(SHOW_CASES),
                         [](const ::testing::TestParamInfo<ShowCase>& info) { return info.param.name; });

} // namespace
