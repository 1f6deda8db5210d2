#include "core_runs.h"
#include "hex.h"
#include "host_fake.h"
#include "models.h"
#include "sevenbit_core.h"
#include "streams_internal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string filtered(const std::string& input, std::size_t block = fake_host::DEFAULT_BLOCK) {
    return copied(filter_seven_bit, input, block);
}

struct Case {
    const char* name;
    std::string input;
    std::string output;
};

TEST(SevenBitFilter, ByteTable) {
    const Case cases[] = {
        {"empty", "", ""},
        {"printable ASCII passes", " AZaz~09", " AZaz~09"},
        {"TAB and its high twin", "\t\x89", "\t\t"},
        {"high bit cleared", "\xc1\xa0\xfe", "A ~"},
        {"controls and DEL", std::string("\x00\x01\x08\x0b\x1a\x1f\x7f", 7), "......."},
        {"high controls and 0xFF", "\x80\x88\x8a\x9f\xff", "....."},
        {"CR LF passes", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"lone CR at the end", "a\r", "a."},
        {"CR CR LF", "\r\r\n", ".\r\n"},
        {"CR then high LF", "\r\x8a", ".."},
        {"high CR then LF", "\x8d\n", ".."},
        {"lone LFs", "\n\n", ".."},
        {"LF CR LF", "\n\r\n", ".\r\n"},
        {"CR before other bytes", "\rA\r\t", ".A.\t"},
        {"0x1A is data", "a\x1a" "b", "a.b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex(filtered(c.input)), hex(c.output)) << c.name;
    }
}

TEST(SevenBitFilter, EveryByteValueAtEveryPlaceOfABuffer) {
    // Each value comes at every offset of the 128-byte buffers, so that the
    // bytes filtered a group at a time meet every value as well.
    std::string input;
    for (int shift = 0; shift < 129; ++shift) {
        for (int value = 0; value < 256; ++value) input.push_back(static_cast<char>((value + shift) % 256));
    }
    EXPECT_EQ(hex(filtered(input)), hex(model::seven_bit(input)));
}

TEST(SevenBitFilter, LengthIsKeptAroundTheBufferEdges) {
    for (int size : {127, 128, 129, 256, 257}) {
        // A CR LF pair that straddles the 128-byte edge stays a pair.
        std::string input(static_cast<size_t>(size), '\xe1');
        input[127 % size] = '\r';
        if (size > 128) input[128] = '\n';
        std::string expected(static_cast<size_t>(size), 'a');
        expected[127 % size] = size > 128 ? '\r' : '.';
        if (size > 128) expected[128] = '\n';
        EXPECT_EQ(filtered(input), expected) << size;
    }
}

TEST(SevenBitFilter, AgreesWithTheRuleAcrossBlockEdgesOfEverySize) {
    // Inputs dense in CR, LF and their high twins, long enough to cross many
    // blocks at every offset; written into a fresh output, into an existing
    // one whose room starts part-way through its block, and into standard
    // output taken raw.
    const char alphabet[] = {'\r', '\n', '\x8d', '\x8a', 'a', '\t', '\xff'};
    for (std::size_t block : fake_host::BLOCK_SIZES) {
        unsigned seed = 12345;
        for (int round = 0; round < 200; ++round) {
            const std::string input =
                mixed_text(seed, round * 7 % 700, alphabet, round % 3 == 0 ? 2 : sizeof alphabet, false);
            ASSERT_TRUE(agrees_with_model(filter_seven_bit, model::seven_bit, input, block,
                                          std::string(static_cast<size_t>(round % 128), 'p'), true,
                                          "block " + std::to_string(block) + " round " + std::to_string(round)));
        }
    }
}

TEST(SevenBitFilter, APairAtTheEdgeOfTheOutputsRoomStaysAPair) {
    // The output has five bytes pending, so its room ends before the input's
    // buffer does: the CR there must still see the LF after it.
    fake_host::reset();
    fake_host::put_file("in", std::string(122, 'a') + "\r\n" + std::string(10, 'b') + "\r\x8a");
    const ByteStream in = open_for_reading("in");
    const ByteStream out = create_for_writing("out");
    for (char byte : std::string("start")) ASSERT_EQ(write_byte(out, byte), 0);
    filter_seven_bit(in, out);
    EXPECT_EQ(close_stream(in), 0);
    EXPECT_EQ(close_stream(out), 0);
    EXPECT_EQ(hex(fake_host::file("out")),
              hex("start" + std::string(122, 'a') + "\r\n" + std::string(10, 'b') + ".."));
}

TEST(SevenBitFilter, StopsWhenTheOutputRefusesBytes) {
    fake_host::reset();
    fake_host::put_file("in", std::string(1000, 'x'));
    fake_host::faults().space = 200;
    const ByteStream in = open_for_reading("in");
    const ByteStream out = create_for_writing("out");
    filter_seven_bit(in, out);
    EXPECT_EQ(fake_host::writes("out"), (std::vector<int>{128, 128}));
    EXPECT_EQ(read_byte(in), 'x') << "reading stopped at the failed write";
    EXPECT_EQ(close_stream(in), 0);
    EXPECT_EQ(close_stream(out), -1);
    EXPECT_EQ(open_file_slot_count(), 0);
}

} // namespace
