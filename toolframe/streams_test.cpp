/*
 * Runs the byte streams against a fake host whose files, console and printer the tests fill
 * beforehand and inspect afterwards. Bytes written through a stream collect in a buffer of 128 and
 * reach the host when it fills or at close, so the tests compare the sizes of the transfers as
 * well as the resulting contents. Faults set in the fake host make single operations fail, and the
 * tests then check which call reports it, often only close_stream. The fixture resets the host
 * before a test and checks the slot count on both sides of it, so a test has to close or release
 * the file streams it opens.
 */
#include "host_fake.h"
#include "streams_internal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Slot numbers are part of what the tests expect, such as 5 for the first file opened, so a slot
// left open by one test would shift the numbers in the next. Checking at both ends names the test
// that leaked it.
class StreamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake_host::reset();
        ASSERT_EQ(open_file_slot_count(), 0) << "a test before this one left a slot open";
    }
    void TearDown() override { EXPECT_EQ(open_file_slot_count(), 0) << "this test left a slot open"; }
};

// A failed read ends the loop just as the end of the input does, so a short result proves nothing
// by itself; close_stream tells the two apart. The byte stays an int until after the comparison,
// which keeps 0xFF distinct from END_OF_INPUT.
std::string read_all(ByteStream stream) {
    std::string bytes;
    for (int byte = read_byte(stream); byte != END_OF_INPUT; byte = read_byte(stream)) {
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

// Only for writes that are all expected to succeed. The cast keeps bytes above 0x7F from arriving
// as negative numbers where char is signed. A failed ASSERT_EQ leaves this helper alone, and the
// calling test goes on.
void write_all(ByteStream stream, const std::string& bytes) {
    for (char byte : bytes) ASSERT_EQ(write_byte(stream, static_cast<unsigned char>(byte)), 0);
}

TEST_F(StreamsTest, ReservedNamesAreWholeNamesInAnyCase) {
    EXPECT_EQ(open_for_reading("CON:"), CONSOLE_INPUT);
    EXPECT_EQ(open_for_reading("con:"), CONSOLE_INPUT);
    EXPECT_EQ(open_for_writing("Con:"), CONSOLE_OUTPUT);
    EXPECT_EQ(create_for_writing("CON:"), CONSOLE_OUTPUT);
    for (const char* printer : {"PRN:", "prn:", "LST:", "Lst:"}) {
        EXPECT_EQ(open_for_reading(printer), PRINTER) << printer;
        EXPECT_EQ(open_for_writing(printer), PRINTER) << printer;
        EXPECT_EQ(create_for_writing(printer), PRINTER) << printer;
    }
    // Anything else is a file name and goes to the host as typed.
    fake_host::put_file("CON", "x");
    // Only "CON" exists as a file, so it opens in the first slot. The others give NO_STREAM
    // because the host has no such file, which shows that a missing colon, or anything before or
    // after the name, stops it from being a device.
    for (const char* name : {"CON", "CON:X", "A:CON:", "CON::", "PRN"}) {
        const ByteStream stream = open_for_reading(name);
        if (std::string(name) == "CON") {
            EXPECT_EQ(stream, FIRST_FILE_STREAM);
            EXPECT_EQ(close_stream(stream), 0);
        } else {
            EXPECT_EQ(stream, NO_STREAM) << name;
        }
    }
}

TEST_F(StreamsTest, EightSlotsThenTheNinthOpenFails) {
    fake_host::put_file("in", "");
    std::vector<ByteStream> streams;
    // Opening one name again takes a new slot instead of sharing the earlier one, so a single file
    // is enough to fill the table.
    for (int slot = 0; slot < 8; ++slot) streams.push_back(open_for_reading("in"));
    EXPECT_EQ(streams, (std::vector<ByteStream>{5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(open_for_reading("in"), NO_STREAM);
    EXPECT_STREQ(stream_failure_reason(), "Too many open files");
    EXPECT_EQ(create_for_writing("new"), NO_STREAM);
    EXPECT_STREQ(stream_failure_reason(), "Too many open files");
    EXPECT_FALSE(fake_host::has_file("new")) << "a failed create must not reach the host";
    // Console and printer have fixed streams outside the eight slots, so they open even while the
    // table is full.
    EXPECT_EQ(open_for_reading("CON:"), CONSOLE_INPUT);
    EXPECT_EQ(open_for_writing("PRN:"), PRINTER);

    // A freed slot is the lowest one again.
    EXPECT_EQ(close_stream(7), 0);
    // Getting 7 back also keeps the list of streams true: it again names eight open slots, and the
    // loop below closes each of them once.
    EXPECT_EQ(open_for_reading("in"), 7);
    for (ByteStream stream : streams) EXPECT_EQ(close_stream(stream), 0);
}

TEST_F(StreamsTest, RefusedOpensLeaveTheSlotFree) {
    EXPECT_EQ(open_for_reading("missing"), NO_STREAM);
    EXPECT_EQ(open_for_writing("missing"), NO_STREAM);
    EXPECT_FALSE(fake_host::has_file("missing")) << "open_for_writing never creates";
    fake_host::faults().refuse_open = true;
    EXPECT_EQ(create_for_writing("new"), NO_STREAM);
    // Counts the slots after all three kinds of refusal. A slot taken before the host is asked has
    // to be given back when the host says no, or eight refusals would use up the table.
    EXPECT_EQ(open_file_slot_count(), 0);
}

TEST_F(StreamsTest, ReadsEveryByteValueAndStaysAtTheEnd) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    // The 258 bytes need three buffers: 128, 128 and 2. 0x1A and 0xFF stand both inside the data
    // and at its end, so neither may end a file early; only console input stops at 0x1A.
    fake_host::put_file("in", all + "\x1a\xff");
    const ByteStream stream = open_for_reading("in");
    EXPECT_EQ(read_all(stream), all + "\x1a\xff");
    EXPECT_EQ(read_byte(stream), END_OF_INPUT);
    EXPECT_EQ(read_byte(stream), END_OF_INPUT);
    EXPECT_EQ(close_stream(stream), 0);

    fake_host::put_file("empty", "");
    const ByteStream empty = open_for_reading("empty");
    EXPECT_EQ(read_byte(empty), END_OF_INPUT);
    EXPECT_EQ(close_stream(empty), 0);
}

TEST_F(StreamsTest, CreatedFilesAreWrittenIn128ByteTransfers) {
    struct Case {
        int size;
        std::vector<int> before_close;
        std::vector<int> after_close;
    };
    // A full buffer goes out with the write that fills it, not with the next one. So 256 bytes
    // leave nothing for close, which then makes no empty transfer; 200 leave 72; 127 go out only
    // at close; and 0 bytes give an empty file without any transfer.
    for (const Case& c : {Case{256, {128, 128}, {128, 128}}, Case{200, {128}, {128, 72}},
                          Case{127, {}, {127}}, Case{0, {}, {}}}) {
        SCOPED_TRACE(c.size);
        const std::string bytes(static_cast<size_t>(c.size), 'x');
        const ByteStream stream = create_for_writing("out");
        write_all(stream, bytes);
        EXPECT_EQ(fake_host::writes("out"), c.before_close);
        EXPECT_EQ(close_stream(stream), 0);
        EXPECT_EQ(fake_host::writes("out"), c.after_close);
        EXPECT_EQ(fake_host::file("out"), bytes);
        // Clears the file and its list of transfers; otherwise the next size would be compared
        // against this one's transfers too.
        fake_host::reset();
    }
}

TEST_F(StreamsTest, ExistingFilesAreWrittenOverFromTheirStartAndCutAtClose) {
    fake_host::put_file("out", std::string(300, '.'));
    const ByteStream stream = open_for_writing("out");
    write_all(stream, std::string(130, 'a'));
    EXPECT_EQ(fake_host::writes("out"), (std::vector<int>{128})) << "whole buffers, as for a created file";
    // Of the 130 bytes only the first full buffer has reached the host, so 300 - 128 = 172 old
    // bytes are still in place. Close sends the remaining 2 and cuts the file at 130.
    EXPECT_EQ(fake_host::file("out"), std::string(128, 'a') + std::string(172, '.'));
    EXPECT_EQ(close_stream(stream), 0);
    EXPECT_EQ(fake_host::file("out"), std::string(130, 'a'));

    // A created file that existed already ends up holding the new bytes alone.
    fake_host::put_file("made", "0123456789");
    const ByteStream made = create_for_writing("made");
    write_all(made, "abc");
    EXPECT_EQ(close_stream(made), 0);
    EXPECT_EQ(fake_host::file("made"), "abc");
}

TEST_F(StreamsTest, AccessRules) {
    fake_host::put_file("in", "data");
    const ByteStream input = open_for_reading("in");
    EXPECT_EQ(write_byte(input, 'x'), -1);
    EXPECT_EQ(fake_host::file("in"), "data");

    const ByteStream output = open_for_writing("in");
    EXPECT_EQ(read_byte(output), END_OF_INPUT);
    EXPECT_EQ(read_byte(PRINTER), END_OF_INPUT);
    EXPECT_EQ(close_stream(output), 0);
    EXPECT_EQ(close_stream(input), 0);

    // Closing twice is refused, so a caller's mistake is reported. Stream 13 below is
    // MESSAGE_OUTPUT, which exists but is not for tools to close; -1 and 99 lie outside the range
    // of streams.
    EXPECT_EQ(close_stream(input), -1) << "a free slot";
    EXPECT_EQ(close_stream(13), -1);
    EXPECT_EQ(close_stream(-1), -1);
    EXPECT_EQ(write_byte(99, 'x'), -1);
    EXPECT_EQ(read_byte(9), END_OF_INPUT);
}

TEST_F(StreamsTest, TwoStreamsOnOneFileAreFoundOutAndTheSecondReleasedUntouched) {
    fake_host::put_file("f", "abcdef");
    // Gives one file two names, so the streams can be matched only by the file they are open on,
    // not by comparing names.
    fake_host::link_file("f", "./f");
    fake_host::put_file("g", "other");
    const ByteStream input = open_for_reading("f");
    const ByteStream same = open_for_writing("./f");
    const ByteStream other = open_for_writing("g");
    EXPECT_TRUE(streams_share_a_file(input, same));
    EXPECT_FALSE(streams_share_a_file(input, other));
    EXPECT_FALSE(streams_share_a_file(input, CONSOLE_OUTPUT));
    // A close would cut the file to what was written, here nothing, and destroy the input that is
    // still open on it. That is why a stream found to share its file is released instead.
    release_stream(same);
    EXPECT_EQ(fake_host::file("f"), "abcdef") << "released without a cut";
    EXPECT_EQ(close_stream(same), -1) << "its slot is free";
    EXPECT_EQ(close_stream(other), 0);
    EXPECT_EQ(close_stream(input), 0);
}

TEST_F(StreamsTest, ConsoleOutputTurnsLineFeedsIntoCrLf) {
    // A line feed gains a carriage return whatever stands before it, so "\r\n" comes out as
    // "\r\r\n". Text that already has CR LF line ends is not recognised.
    write_all(CONSOLE_OUTPUT, "a\r\nb\n");
    console_text("c\n");
    console_text("no line end");
    EXPECT_EQ(fake_host::console_output(), "a\r\r\nb\r\nc\r\nno line end");
    EXPECT_EQ(close_stream(CONSOLE_OUTPUT), 0);
}

TEST_F(StreamsTest, ConsoleInputEndsAtCtrlZOrItsEnd) {
    // The literal is split because "c" and "d" are hexadecimal digits and would otherwise be read
    // as part of the \x1a escape.
    fake_host::set_console_input("ab\x1a" "cd");
    EXPECT_EQ(read_all(CONSOLE_INPUT), "ab");
    EXPECT_EQ(read_all(CONSOLE_INPUT), "cd") << "each read asks the console again";
    EXPECT_EQ(read_byte(CONSOLE_INPUT), END_OF_INPUT);
    EXPECT_EQ(close_stream(CONSOLE_INPUT), 0);
}

TEST_F(StreamsTest, PrinterBytesPassUnchangedAndCloseHandsOverTheJob) {
    write_all(PRINTER, "a\nb\r\n");
    // Bytes alone do not start a job; the close hands it over, and the count goes from 0 to 1.
    EXPECT_EQ(fake_host::printer_jobs(), 0);
    EXPECT_EQ(close_stream(PRINTER), 0);
    EXPECT_EQ(fake_host::printer_output(), "a\nb\r\n");
    EXPECT_EQ(fake_host::printer_jobs(), 1);
}

TEST_F(StreamsTest, FailuresAreRememberedAndReportedAtClose) {
    // A read failure looks like the end of the input, then shows at close.
    fake_host::put_file("in", std::string(300, 'r'));
    // The first transfer covers bytes 0 to 127 and succeeds. The second would reach the bad offset
    // 200 and fails as a whole, so the reader gets 128 bytes, not 200.
    fake_host::faults().read_error_at = 200;
    const ByteStream input = open_for_reading("in");
    EXPECT_EQ(read_all(input).size(), 128u);
    EXPECT_EQ(close_stream(input), -1);
    fake_host::faults().read_error_at = -1;

    // A full disk fails the write that fills the buffer, and every one after.
    fake_host::faults().space = 100;
    const ByteStream output = create_for_writing("out");
    // The host has room for 100 bytes, yet 127 writes succeed because they only fill the buffer.
    // The 128th starts the transfer and is the first to learn of the failure.
    for (int byte = 0; byte < 127; ++byte) EXPECT_EQ(write_byte(output, 'w'), 0);
    EXPECT_EQ(write_byte(output, 'w'), -1);
    EXPECT_EQ(write_byte(output, 'w'), -1);
    // One entry for two failed writes: after a failure the stream refuses further bytes without
    // asking the host again.
    EXPECT_EQ(fake_host::writes("out"), (std::vector<int>{128}));
    EXPECT_EQ(close_stream(output), -1);

    // Bytes still pending at close that the host refuses.
    fake_host::reset();
    fake_host::faults().space = 10;
    const ByteStream small = create_for_writing("small");
    // Twenty bytes do not fill a buffer, so the writes all succeed and only close can report that
    // they did not fit.
    write_all(small, std::string(20, 's'));
    EXPECT_EQ(close_stream(small), -1);

    // An existing file whose rewrite failed ends with the new bytes the host
    // took, none of its old ones after them, wherever its blocks end.
    for (std::size_t block : fake_host::BLOCK_SIZES) {
        fake_host::reset();
        fake_host::set_block_size(block);
        fake_host::put_file("old", std::string(1000, 'o'));
        fake_host::faults().write_error_at = 300;
        const ByteStream rewrite = open_for_writing("old");
        // The results are ignored on purpose, since writes begin to fail partway. The host takes
        // 300 of the 500 new bytes, and close still has to cut off the 700 old bytes behind them.
        for (int byte = 0; byte < 500; ++byte) (void)write_byte(rewrite, 'n');
        EXPECT_EQ(close_stream(rewrite), -1) << block;
        EXPECT_EQ(fake_host::file("old"), std::string(300, 'n')) << block;
        // Read after the close has cut the file, so the reason must still be that of the failed
        // write. The std::string makes this compare the text, not the pointers.
        EXPECT_EQ(std::string(stream_failure_reason()), "File too large") << block;
    }

    // A cut that fails.
    fake_host::reset();
    fake_host::put_file("old", "0123456789");
    fake_host::faults().cut_fails = true;
    const ByteStream uncut = open_for_writing("old");
    write_all(uncut, "ab");
    EXPECT_EQ(close_stream(uncut), -1);

    // A host close that fails.
    fake_host::reset();
    fake_host::put_file("in", "x");
    const ByteStream closing = open_for_reading("in");
    fake_host::faults().close_fails = true;
    EXPECT_EQ(close_stream(closing), -1);
}

TEST_F(StreamsTest, ConsoleAndPrinterFailuresShowAtClose) {
    fake_host::faults().console_write_fails = true;
    EXPECT_EQ(write_byte(CONSOLE_OUTPUT, 'x'), 0) << "held until the close";
    EXPECT_EQ(close_stream(CONSOLE_OUTPUT), -1);

    fake_host::faults().console_read_fails = true;
    EXPECT_EQ(read_byte(CONSOLE_INPUT), END_OF_INPUT);
    EXPECT_EQ(close_stream(CONSOLE_INPUT), -1);

    fake_host::faults().printer_fails = true;
    write_all(PRINTER, "page");
    EXPECT_EQ(close_stream(PRINTER), -1);
}

TEST_F(StreamsTest, LentCursorsKeepTheStreamsPosition) {
    fake_host::put_file("in", std::string("abcdef") + std::string(200, 'g'));
    const ByteStream input = open_for_reading("in");
    EXPECT_EQ(read_byte(input), 'a');
    ByteReader reader = begin_reading(input);
    // Reading one byte from the stream fetched a whole buffer, so the cursor is lent the 127 bytes
    // after "a".
    ASSERT_EQ(held(reader).size(), 127u) << "the rest of the first 128 bytes";
    EXPECT_EQ(read_byte(reader), 'b');
    take(reader, 2);
    // Hands the position back to the stream. The cursor read "b" and took "c" and "d", so the
    // stream goes on at "e".
    end_reading(reader);
    EXPECT_EQ(read_byte(input), 'e');

    reader = begin_reading(input);
    take(reader, held(reader).size());
    ASSERT_TRUE(fill(reader));
    // The file has 6 + 200 = 206 bytes, and 206 - 128 leaves 78.
    EXPECT_EQ(held(reader).size(), 78u) << "the second and last buffer";
    take(reader, held(reader).size());
    EXPECT_FALSE(fill(reader));
    EXPECT_FALSE(fill(reader)) << "a file stays at its end";
    end_reading(reader);
    EXPECT_EQ(close_stream(input), 0);

    const ByteStream output = create_for_writing("out");
    ByteWriter writer = begin_writing(output);
    for (int byte = 0; byte < 120; ++byte) ASSERT_EQ(write_byte(writer, 'w'), 0);
    ASSERT_EQ(room(writer).size(), 8u);
    for (unsigned char& place : room(writer)) place = 'p';
    // Bytes placed directly in the room count only once put is told how many there are. These 8
    // complete the 120 already written to a full 128.
    EXPECT_EQ(put(writer, 8), 0);
    EXPECT_EQ(fake_host::writes("out"), (std::vector<int>{128})) << "the run that filled the room went at once";
    EXPECT_EQ(room(writer).size(), 128u);
    const std::string run(300, 'r');
    const auto* bytes = reinterpret_cast<const unsigned char*>(run.data());
    EXPECT_EQ(write_bytes(writer, bytes, bytes + run.size()), 0);
    end_writing(writer);
    EXPECT_EQ(write_byte(output, 'y'), 0);
    EXPECT_EQ(close_stream(output), 0);
    // After the first 128, the run of 300 goes out as 128 and 128 with 44 left over. The "y"
    // written through the stream joins those 44 in the same buffer, and close sends 45.
    EXPECT_EQ(fake_host::writes("out"), (std::vector<int>{128, 128, 128, 45}));
    EXPECT_EQ(fake_host::file("out"), std::string(120, 'w') + "pppppppp" + run + "y");
}

TEST_F(StreamsTest, CursorsOnStreamsThatCannotBeReadOrWritten) {
    ByteReader printer = begin_reading(PRINTER);
    EXPECT_FALSE(fill(printer));
    EXPECT_EQ(read_byte(printer), END_OF_INPUT);
    ByteWriter nowhere = begin_writing(NO_STREAM);
    EXPECT_TRUE(room(nowhere).empty());
    EXPECT_EQ(write_byte(nowhere, 'x'), -1);
    ByteWriter console_input = begin_writing(CONSOLE_INPUT);
    EXPECT_EQ(write_byte(console_input, 'x'), -1);

    // A write that fails leaves no room for good.
    fake_host::faults().space = 0;
    const ByteStream output = create_for_writing("out");
    ByteWriter writer = begin_writing(output);
    std::size_t written = 0;
    while (write_byte(writer, 'x') == 0) ++written;
    EXPECT_EQ(written, 127u) << "the 128th byte filled the room and its transfer failed";
    // Code that fills the room directly has to take an empty room as failure, or it would wait
    // forever for space.
    EXPECT_TRUE(room(writer).empty());
    end_writing(writer);
    EXPECT_EQ(close_stream(output), -1);
}

TEST_F(StreamsTest, RawStandardStreamsPassBytesUnchanged) {
    EXPECT_EQ(open_for_reading("-"), RAW_INPUT);
    EXPECT_EQ(open_for_writing("-"), RAW_OUTPUT);
    EXPECT_EQ(create_for_writing("-"), RAW_OUTPUT);
    // Holds what console input would alter or stop at, and is longer than two buffers, so
    // refilling is covered too. The literal is split because "c" would be read as part of the
    // escape.
    const std::string input = std::string("a\r\nb\x1a" "c\n") + std::string(300, 'z');
    fake_host::set_console_input(input);
    EXPECT_EQ(read_all(RAW_INPUT), input) << "no end at 0x1A";
    EXPECT_EQ(read_byte(RAW_INPUT), END_OF_INPUT);
    write_all(RAW_OUTPUT, "x\r\ny\n");
    EXPECT_EQ(fake_host::console_output(), "") << "held until the buffer fills or the stream closes";
    EXPECT_EQ(close_stream(RAW_OUTPUT), 0);
    EXPECT_EQ(close_stream(RAW_INPUT), 0);
    EXPECT_EQ(fake_host::console_output(), "x\r\ny\n");
}

TEST_F(StreamsTest, RawAndConsoleOutputShareStandardOutputInTheOrderWritten) {
    // Raw output writes in the room the host lends for standard output, and
    // console text goes after what it wrote, at every size of that room.
    for (std::size_t block : fake_host::BLOCK_SIZES) {
        fake_host::reset();
        fake_host::set_block_size(block);
        // Raw bytes and console text take turns so that neither can overtake the other. Only
        // console text gains carriage returns: "raw\n" stays as it is while "one\n" becomes
        // "one\r\n". The 300 bytes between are more than one 128-byte buffer.
        write_all(RAW_OUTPUT, "raw\n");
        console_text("one\n");
        write_all(RAW_OUTPUT, std::string(300, 'r'));
        console_text("two\n");
        EXPECT_EQ(close_stream(RAW_OUTPUT), 0) << block;
        EXPECT_EQ(fake_host::console_output(), "raw\none\r\n" + std::string(300, 'r') + "two\r\n") << block;
    }
}

TEST_F(StreamsTest, MessagesGoToStandardErrorWhenAsked) {
    console_text("one\n");
    // The switch affects only later messages: "one" stays on console output, and "two x" goes to
    // standard error with the same CR LF line ends.
    send_messages_to_standard_error(true);
    console_format("two %s\n", "x");
    EXPECT_EQ(fake_host::console_output(), "one\r\n");
    EXPECT_EQ(fake_host::error_output(), "two x\r\n");
}

TEST_F(StreamsTest, ConsoleOutputWaitsForNothingBeforeConsoleInput) {
    // What a tool wrote to the console is delivered before the console is read.
    fake_host::set_console_input("k");
    // The prompt has no line end and the stream is not closed, so only the read that follows can
    // be what delivers it. Without that a user would be asked for input before seeing the
    // question.
    write_all(CONSOLE_OUTPUT, "prompt");
    EXPECT_EQ(read_byte(CONSOLE_INPUT), 'k');
    EXPECT_EQ(fake_host::console_output(), "prompt");
}

} // namespace
