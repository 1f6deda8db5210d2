#include "frame_internal.h"
#include "host_fake.h"
#include "streams_internal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* FIRST[] = {"one\n", "two\n"};
constexpr const char* SECOND[] = {"three\n"};
constexpr UsageParagraph PARAGRAPHS[] = {FIRST, SECOND};
constexpr ToolDescription COPIER{"COPIER", true, PARAGRAPHS, "01Jan85", "2.0"};
constexpr ToolDescription COUNTER{"COUNTER", false, PARAGRAPHS, "02Feb85", "0.9"};

struct Arguments {
    std::vector<const char*> list;
    explicit Arguments(std::vector<const char*> typed) : list{""} {
        list.insert(list.end(), typed.begin(), typed.end());
    }
    int count() const { return static_cast<int>(list.size()); }
    const char* const* data() const { return list.data(); }
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake_host::reset();
        fake_host::put_file("in", "input");
    }
    FramePlan plan(const ToolDescription& tool, std::vector<const char*> typed) {
        const Arguments arguments(std::move(typed));
        FramePlan result = plan_tool_streams(tool, arguments.count(), arguments.data());
        // Close what was opened, so that the next plan starts with free slots.
        if (result.streams.output != NO_STREAM) {
            EXPECT_EQ(close_stream(result.streams.output), 0);
        }
        if (result.streams.input != NO_STREAM) {
            EXPECT_EQ(close_stream(result.streams.input), 0);
        }
        EXPECT_EQ(open_file_slot_count(), 0);
        return result;
    }
};

TEST_F(FrameTest, DispatchOrder) {
    struct Case {
        std::vector<const char*> typed;
        FrameOutcome outcome;
    };
    const Case cases[] = {
        {{}, FrameOutcome::USAGE},
        {{"?"}, FrameOutcome::USAGE},
        {{"?in", "out"}, FrameOutcome::USAGE},
        {{"#"}, FrameOutcome::BANNER},
        {{"#in", "in"}, FrameOutcome::BANNER},
        {{"missing"}, FrameOutcome::CANNOT_OPEN_INPUT},
        {{"missing", "missing"}, FrameOutcome::CANNOT_OPEN_INPUT},
        {{""}, FrameOutcome::CANNOT_OPEN_INPUT},
        {{"in"}, FrameOutcome::MISSING_OUTPUT},
        {{"in", "in"}, FrameOutcome::SAME_NAME},
        {{"in", "out"}, FrameOutcome::RUN_TOOL},
        {{"in", "out", "extra", "?"}, FrameOutcome::RUN_TOOL},
        {{"CON:", "CON:"}, FrameOutcome::SAME_NAME},
        {{"CON:", "con:"}, FrameOutcome::RUN_TOOL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.empty() ? "(nothing)" : c.typed[0]);
        EXPECT_EQ(plan(COPIER, c.typed).outcome, c.outcome);
    }
    EXPECT_FALSE(fake_host::has_file("missing")) << "no test may create the missing input";
}

TEST_F(FrameTest, ToolsWithoutOutputIgnoreLaterArguments) {
    EXPECT_EQ(plan(COUNTER, {"in"}).outcome, FrameOutcome::RUN_TOOL);
    EXPECT_EQ(plan(COUNTER, {"in", "in"}).outcome, FrameOutcome::RUN_TOOL);
    EXPECT_EQ(plan(COUNTER, {"missing", "in"}).outcome, FrameOutcome::CANNOT_OPEN_INPUT);
}

TEST_F(FrameTest, OneFileUnderTwoNamesIsTheSameName) {
    fake_host::link_file("in", "./in");
    fake_host::put_file("out", "old output");
    EXPECT_EQ(plan(COPIER, {"in", "./in"}).outcome, FrameOutcome::SAME_NAME);
    EXPECT_EQ(fake_host::file("in"), "input") << "neither written nor cut";
    EXPECT_EQ(fake_host::writes("in"), std::vector<int>{});
    EXPECT_EQ(plan(COPIER, {"in", "out"}).outcome, FrameOutcome::RUN_TOOL);
    EXPECT_EQ(fake_host::file("out"), "") << "the old output is cut at close";
}

TEST_F(FrameTest, AnOutputThatCanBeNeitherOpenedNorCreated) {
    const Arguments arguments({"in", "out"});
    fake_host::faults().refuse_create = true;
    const FramePlan refused = plan_tool_streams(COPIER, arguments.count(), arguments.data());
    EXPECT_EQ(refused.outcome, FrameOutcome::CANNOT_CREATE_OUTPUT);
    EXPECT_EQ(refused.streams.output, NO_STREAM);
    EXPECT_FALSE(fake_host::has_file("out"));
    EXPECT_EQ(close_stream(refused.streams.input), 0);
    fake_host::faults().refuse_create = false;

    // Every slot taken: the input opens in none, then the output in none.
    std::vector<ByteStream> held;
    for (int slot = 0; slot < 7; ++slot) held.push_back(open_for_reading("in"));
    const FramePlan crowded = plan_tool_streams(COPIER, arguments.count(), arguments.data());
    EXPECT_EQ(crowded.outcome, FrameOutcome::CANNOT_CREATE_OUTPUT);
    EXPECT_EQ(close_stream(crowded.streams.input), 0);
    for (ByteStream stream : held) EXPECT_EQ(close_stream(stream), 0);
}

TEST_F(FrameTest, UsageScreenAndBanner) {
    write_usage_screen(COPIER);
    EXPECT_EQ(fake_host::console_output(),
              "\r\nSyntax: COPIER <infile> <outfile>\r\n"
              "where   infile  is the filespec for the input data\r\n"
              "        outfile is the filespec for the output data\r\n"
              "\r\none\r\ntwo\r\n\r\nthree\r\n\r\n");
    fake_host::reset();
    write_usage_screen(COUNTER);
    EXPECT_EQ(fake_host::console_output(),
              "\r\nSyntax: COUNTER <infile>\r\n"
              "where   infile  is the filespec for the input data\r\n"
              "\r\none\r\ntwo\r\n\r\nthree\r\n\r\n");
    fake_host::reset();
    write_banner(COUNTER);
    EXPECT_EQ(fake_host::console_output(),
              "\r\nPROGRAM: COUNTER\r\nAuthor : Vellowick\r\nDate   : 02Feb85\r\nVersion: 0.9\r\n");
}

// close_tool_streams ends the process on a failure; the fake host's end
// writes the console text to standard error for the death test to read.
TEST_F(FrameTest, ReadFailuresAreNamedBeforeWriteFailures) {
    const Arguments arguments({"in", "out"});
    fake_host::put_file("in", std::string(300, 'x'));
    fake_host::faults().read_error_at = 130;
    fake_host::faults().space = 10;
    const FramePlan plan = plan_tool_streams(COPIER, arguments.count(), arguments.data());
    ASSERT_EQ(plan.outcome, FrameOutcome::RUN_TOOL);
    for (int byte = read_byte(plan.streams.input); byte != END_OF_INPUT; byte = read_byte(plan.streams.input)) {
        write_byte(plan.streams.output, byte);
    }
    EXPECT_EXIT(close_tool_streams(COPIER, plan.streams, arguments.data()), ::testing::ExitedWithCode(1),
                "^\r\nCannot read input file in\r\n$");
    fake_host::faults().read_error_at = -1;
    EXPECT_EXIT(
        {
            ToolStreams streams = plan.streams;
            streams.input = open_for_reading("CON:");
            close_tool_streams(COPIER, streams, arguments.data());
        },
        ::testing::ExitedWithCode(1), "^\r\nCannot write output file out\r\n$");
    EXPECT_EQ(close_stream(plan.streams.input), -1);
    EXPECT_EQ(close_stream(plan.streams.output), -1);
}

TEST_F(FrameTest, CleanClosesReturn) {
    const Arguments arguments({"in", "out"});
    const FramePlan plan = plan_tool_streams(COPIER, arguments.count(), arguments.data());
    ASSERT_EQ(plan.outcome, FrameOutcome::RUN_TOOL);
    close_tool_streams(COPIER, plan.streams, arguments.data());
    EXPECT_EQ(open_file_slot_count(), 0);
    EXPECT_EQ(fake_host::console_output(), "");
}

} // namespace

namespace {

std::vector<std::string> split(const std::string& tail) {
    CommandLine line{};
    split_command_tail(tail.c_str(), line);
    std::vector<std::string> words;
    for (int slot = 0; slot < line.count; ++slot) words.emplace_back(line.arguments[slot]);
    return words;
}

TEST(SplitCommandTail, BlanksSeparateAndNothingElseDoes) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(split("\r"), Words{""});
    EXPECT_EQ(split(" \t \r"), Words{""});
    EXPECT_EQ(split(" in.prg\r"), (Words{"", "in.prg"}));
    EXPECT_EQ(split("  a \t\tb\t c  \r"), (Words{"", "a", "b", "c"}));
    EXPECT_EQ(split(" \"my file\" x\r"), (Words{"", "\"my", "file\"", "x"})) << "quotation marks are characters";
    EXPECT_EQ(split(" a\nb\r"), (Words{"", "a"})) << "a LF ends the tail";
    EXPECT_EQ(split(" a\rb"), (Words{"", "a"}));
    EXPECT_EQ(split(" ?x #y\r"), (Words{"", "?x", "#y"}));
}

TEST(SplitCommandTail, NeverMoreThan126Characters) {
    using Words = std::vector<std::string>;
    const std::string long_name(130, 'n');
    EXPECT_EQ(split(" " + long_name + "\r"), (Words{"", std::string(125, 'n')}));
    EXPECT_EQ(split(std::string(126, 'x') + "yz\r"), (Words{"", std::string(126, 'x')}));
    // 63 one-letter arguments fill the tail exactly.
    std::string tail;
    Words words{""};
    for (int argument = 0; argument < 63; ++argument) {
        tail += " a";
        words.emplace_back("a");
    }
    EXPECT_EQ(split(tail + " b\r"), words);
}

} // namespace
