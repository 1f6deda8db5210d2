/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions, along with the reader of
 * single characters beneath them. Two helpers turn a negative result into the text <refused>, so a
 * test compares success and refusal in the same way. The cases cover the edges of each encoded
 * length, malformed bytes, and buffers exactly large enough or one too small.
 */
#include "utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// room may be lowered to test short buffers but must not exceed 64, the size of the array behind
// it.
std::wstring to_units(const std::string& text, int room = 64) {
    wchar_t units[64];
    const int length = utf8_to_utf16(text.c_str(), units, room);
    return length < 0 ? L"<refused>" : std::wstring(units, static_cast<size_t>(length));
}

std::string to_text(const std::wstring& units, int room = 64) {
    char text[64];
    const int length = utf16_to_utf8(units.data(), static_cast<int>(units.size()), text, room);
    return length < 0 ? "<refused>" : std::string(text, static_cast<size_t>(length));
}

struct Pair {
    std::string text;
    std::wstring units;
};

TEST(Utf, ConvertsBothWays) {
    // U+1D11E lies 0xD11E above 0x10000: its upper ten bits, 0x34, give D834 and its lower ten,
    // 0x11E, give DD1E. U+10FFFF is the last code point there is.
    for (const Pair& pair : {Pair{"", L""}, Pair{"a.prg", L"a.prg"}, Pair{"caf\xc3\xa9", L"caf\u00e9"},
                             Pair{"\xe2\x82\xac", L"\u20ac"}, Pair{"\xef\xbf\xbf", L"\uffff"},
                             Pair{"\xf0\x9d\x84\x9e", L"\xD834\xDD1E"}, Pair{"\xf4\x8f\xbf\xbf", L"\xDBFF\xDFFF"},
                             // Lone surrogates, which Windows names may hold, go through unchanged.
                             Pair{"\xed\xa0\x80", L"\xD800"}, Pair{"a\xed\xbf\xbfz", L"a\xDFFFz"}}) {
        EXPECT_EQ(to_units(pair.text), pair.units) << pair.text;
        EXPECT_EQ(to_text(pair.units), pair.text) << pair.text;
    }
}

TEST(Utf, RefusesWhatIsNotUtf8) {
    // In turn: a continuation byte alone, a lead byte cut short or followed by the wrong byte,
    // overlong forms, values past U+10FFFF, bytes that start no character, and a three-byte
    // character missing its last byte.
    for (const char* text : {"\x80", "a\xc3", "\xc3(", "\xc0\x80", "\xc1\xbf", "\xe0\x80\x80", "\xf0\x80\x80\x80",
                                    "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff", "\xe2\x82"}) {
        EXPECT_EQ(to_units(text), L"<refused>") << text;
    }
}

TEST(Utf, RefusesWhenTheRoomIsShort) {
    // The room counts the terminating zero.
    EXPECT_EQ(to_units("abc", 4), L"abc");
    EXPECT_EQ(to_units("abc", 3), L"<refused>");
    // Four bytes become two units, so with the zero three is the least room that works.
    EXPECT_EQ(to_units("\xf0\x9d\x84\x9e", 3), L"\xD834\xDD1E");
    EXPECT_EQ(to_units("\xf0\x9d\x84\x9e", 2), L"<refused>");
    EXPECT_EQ(to_text(L"\u00e9", 3), "\xc3\xa9");
    EXPECT_EQ(to_text(L"\u00e9", 2), "<refused>");
}

TEST(Utf, NextCharacterSaysWhenItIsCutShort) {
    unsigned value = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>("\xe2\x82\xac");
    EXPECT_EQ(next_utf8(bytes, 1, &value), 0);
    EXPECT_EQ(next_utf8(bytes, 2, &value), 0);
    EXPECT_EQ(next_utf8(bytes, 3, &value), 3);
    EXPECT_EQ(value, 0x20ACu);
    // All three bytes are present here, so the answer is -1 for a wrong byte, not 0 for too few.
    EXPECT_EQ(next_utf8(reinterpret_cast<const unsigned char*>("\xe2(x"), 3, &value), -1);
}

} // namespace
