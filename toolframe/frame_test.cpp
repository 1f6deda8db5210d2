/*
 * Checks the command frame in-process against a fake host that holds files, standard streams,
 * faults and system habits in memory. Command lines are planned first, without opening anything;
 * then the dispatch on an input and an output, the screens, the closing messages, the runs over
 * many files and the splitting of a command tail are tried. The fake host is state shared by all
 * of these, so tests reset it before setting up files, and habits or faults must be set again
 * after each reset. Cases that end the process run as death tests.
 */
#include "frame_internal.h"
#include "host_fake.h"
#include "streams_internal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Paragraphs of two lines and of one, so that the screens show a blank line after each paragraph
// and not after each line.
constexpr const char* FIRST[] = {"one\n", "two\n"};
constexpr const char* SECOND[] = {"three\n"};
constexpr UsageParagraph PARAGRAPHS[] = {FIRST, SECOND};
constexpr ToolOption WIDE[] = {{'w', "wide", "  -w, --wide   wider\n"}};
// One tool with an output and an option of its own, one with neither: between them they reach both
// sides of each choice the screens and the dispatch make on a tool.
constexpr ToolDescription COPIER{"COPIER", true, PARAGRAPHS, "01Jan85", "2.0", WIDE};
constexpr ToolDescription COUNTER{"COUNTER", false, PARAGRAPHS, "02Feb85", "0.9", {}};
// The bit of the run's options that -w sets.
constexpr unsigned WIDE_GIVEN = 1u << ('w' - 'a');

// An argument list in the shape the frame reads: slot 0 is filled here, so the typed arguments
// start at place 1. Only pointers are held, so the texts must outlive the object; string literals
// do.
struct Arguments {
    std::vector<const char*> list;
    explicit Arguments(std::vector<const char*> typed) : list{""} {
        list.insert(list.end(), typed.begin(), typed.end());
    }
    // Slot 0 is counted too, so this is one more than the arguments typed.
    int count() const { return static_cast<int>(list.size()); }
    const char* const* data() const { return list.data(); }
};

class FrameTest : public ::testing::Test {
protected:
    // Each test starts from a fresh host with one file, which the dispatch can open as its input.
    void SetUp() override {
        fake_host::reset();
        fake_host::put_file("in", "input");
    }
    // Runs the dispatch and closes whatever it opened, so the streams in the result are no longer
    // open and only the outcome is of use. A test that needs live streams calls
    // try_classic_streams itself. Closing also cuts an existing output to what was written, which
    // here is nothing.
    ClassicStreams plan(const ToolDescription& tool, const char* input, const char* output) {
        ClassicStreams result = try_classic_streams(tool, input, output);
        // Close what was opened, so that the next plan starts with free slots.
        if (result.streams.output != NO_STREAM) {
            EXPECT_EQ(close_stream(result.streams.output), 0);
        }
        if (result.streams.input != NO_STREAM) {
            EXPECT_EQ(close_stream(result.streams.input), 0);
        }
        // Catches a stream the dispatch opened but left out of its result, such as an output given
        // up because it turned out to be the input's file.
        EXPECT_EQ(open_file_slot_count(), 0);
        return result;
    }
};

// One command line and the plan expected of it.
struct PlanCase {
    const ToolDescription* tool;
    std::vector<const char*> typed;
    Outcome outcome;
    // Names counted up to the argument that decided the outcome: "in --help" gives 1, "--help in"
    // gives 0.
    int names;
    // Compared with whether the plan's kind is CONVERTED; the two other kinds are told apart in
    // TheNamesAndWhatEachIs.
    bool in_place;
    bool many_files;
    // One bit for each option letter, 'a' being bit 0.
    unsigned options;
};

// N comes from the array itself, so a row can be added to a table without a length to keep in
// step.
template <std::size_t N>
void expect_plans(const PlanCase (&cases)[N]) {
    for (const PlanCase& c : cases) {
        const Arguments arguments(c.typed);
        // A failure is labelled with the first argument alone; the empty command line has none to
        // index, hence the check.
        SCOPED_TRACE(c.typed.empty() ? "(nothing)" : c.typed[0]);
        const CommandPlan plan = plan_command_line(*c.tool, arguments.count(), arguments.data());
        EXPECT_EQ(plan.outcome, c.outcome);
        // An unknown option ends the run with a message, so the rest of the plan is not compared,
        // and the remaining values in those rows carry no meaning.
        if (plan.outcome == Outcome::UNKNOWN_OPTION) continue;
        EXPECT_EQ(plan.names, c.names);
        EXPECT_EQ(plan.kind == NameKind::CONVERTED, c.in_place);
        EXPECT_EQ(plan.run.many_files, c.many_files);
        EXPECT_EQ(plan.run.options, c.options);
    }
}

// A first argument that begins with '?' or '#' selects the usage screen or the banner whatever
// follows, even an unknown option. After "--" nothing is special: "#in", "-i", "--help" and a
// second "--" all count as names. A lone "-" is a name as well, never an option.
TEST(CommandLine, OptionsNamesAndTheOriginalForms) {
    // More than two names are too many for COPIER unless -i, at any place, makes each of them a
    // file to convert. COUNTER goes over to the table at two names or more, and -t asks for it
    // with one.
    const PlanCase cases[] = {
        {&COPIER, {}, Outcome::USAGE, 0, false, false, 0},
        {&COPIER, {"?"}, Outcome::USAGE, 0, false, false, 0},
        {&COPIER, {"?in", "-q"}, Outcome::USAGE, 0, false, false, 0},
        {&COPIER, {"#in", "in"}, Outcome::BANNER, 0, false, false, 0},
        {&COPIER, {"--help", "in"}, Outcome::HELP, 0, false, false, 0},
        {&COPIER, {"in", "--help"}, Outcome::HELP, 1, false, false, 0},
        {&COPIER, {"--version"}, Outcome::VERSION, 0, false, false, 0},
        {&COPIER, {"in", "out"}, Outcome::RUN_TOOL, 2, false, false, 0},
        {&COPIER, {"in"}, Outcome::RUN_TOOL, 1, false, false, 0},
        {&COPIER, {"-", "-"}, Outcome::RUN_TOOL, 2, false, false, 0},
        {&COPIER, {"in", "out", "more"}, Outcome::TOO_MANY_NAMES, 3, false, false, 0},
        {&COPIER, {"-q", "in", "out"}, Outcome::UNKNOWN_OPTION, 0, false, false, 0},
        {&COPIER, {"in", "--wide", "out", "-w"}, Outcome::RUN_TOOL, 2, false, false, WIDE_GIVEN},
        {&COPIER, {"-i", "a", "b", "c"}, Outcome::RUN_TOOL, 3, true, false, 0},
        {&COPIER, {"a", "-i", "b"}, Outcome::RUN_TOOL, 2, true, false, 0},
        {&COPIER, {"-i"}, Outcome::NO_NAMES_TO_CONVERT, 0, true, false, 0},
        {&COPIER, {"-w"}, Outcome::USAGE, 0, false, false, WIDE_GIVEN},
        {&COPIER, {"--", "#in", "-i"}, Outcome::RUN_TOOL, 2, false, false, 0},
        {&COPIER, {"--", "--help", "--"}, Outcome::RUN_TOOL, 2, false, false, 0},
        {&COUNTER, {"in"}, Outcome::RUN_TOOL, 1, false, false, 0},
        {&COUNTER, {"a", "b", "c"}, Outcome::RUN_TOOL, 3, false, true, 0},
        {&COUNTER, {"-i", "a"}, Outcome::UNKNOWN_OPTION, 0, false, false, 0},
        {&COUNTER, {"-w", "a"}, Outcome::UNKNOWN_OPTION, 0, false, false, 0},
        {&COUNTER, {"-t", "a"}, Outcome::RUN_TOOL, 1, false, true, 0},
        {&COUNTER, {"a", "--table"}, Outcome::RUN_TOOL, 1, false, true, 0},
        {&COPIER, {"-t", "a", "b"}, Outcome::UNKNOWN_OPTION, 0, false, false, 0},
        // Where the shell expands wildcards, "/?" is a name and letters keep their case.
        {&COPIER, {"/?", "out"}, Outcome::RUN_TOOL, 2, false, false, 0},
        {&COPIER, {"-I", "a"}, Outcome::UNKNOWN_OPTION, 0, false, false, 0},
        {&COUNTER, {"*.p"}, Outcome::RUN_TOOL, 1, false, false, 0},
    };
    // This is no FrameTest, so no SetUp has cleared the habits and files an earlier test left.
    fake_host::reset();
    // The matches exist, yet the row for "*.p" expects a single file and no table: under the
    // default habits the shell has already expanded patterns, so the plan must not look for
    // matches.
    fake_host::put_matches("*.p", {"a.p", "b.p"});
    expect_plans(cases);
}

// The list walked by the dispatch: every name in order, the options before
// "--" passed over, everything after it a name; the output of the original
// forms is the second name.
TEST(CommandLine, TheNamesAndWhatEachIs) {
    // "-w" and "--" each stand on both sides of the first "--", once as an option or terminator
    // and once as a name.
    const Arguments convert({"-i", "a", "-w", "-", "--", "-w", "--", "b"});
    const CommandPlan converting = plan_command_line(COPIER, convert.count(), convert.data());
    std::vector<int> places;
    // The search begins after the place it is given, so starting from 0 passes over slot 0;
    // list.end says that no name is left.
    for (int place = next_name_place(converting.list, 0); place < converting.list.end;
         place = next_name_place(converting.list, place)) {
        places.push_back(place);
    }
    // Places 1 and 3 hold options and 5 the "--" that ends them; 4 is "-", and 6 to 8 follow the
    // end of the options.
    EXPECT_EQ(places, (std::vector<int>{2, 4, 6, 7, 8}));
    EXPECT_EQ(converting.kind, NameKind::CONVERTED);
    EXPECT_EQ(converting.output, nullptr);

    const Arguments copy({"-w", "in", "--", "-out"});
    const CommandPlan copying = plan_command_line(COPIER, copy.count(), copy.data());
    EXPECT_EQ(copying.kind, NameKind::SOLE_INPUT);
    // The output is the second name, not the second argument, and its leading dash means nothing
    // after "--".
    EXPECT_STREQ(copying.output, "-out");
    const Arguments count({"a", "b"});
    EXPECT_EQ(plan_command_line(COUNTER, count.count(), count.data()).kind, NameKind::INPUT);
}

// The steps are told apart by inputs that fail several at once: with "missing" twice, the input
// that cannot be opened is reported before the equal names.
TEST_F(FrameTest, DispatchOrder) {
    struct Case {
        const char* input;
        const char* output;
        Outcome outcome;
    };
    // Names are compared exactly as typed, so "CON:" twice is refused while "CON:" and "con:"
    // pass, though both name the console. "-" twice is exempt, as it stands for two different
    // streams.
    const Case cases[] = {
        {"missing", nullptr, Outcome::CANNOT_OPEN_INPUT},
        {"missing", "missing", Outcome::CANNOT_OPEN_INPUT},
        {"", "out", Outcome::CANNOT_OPEN_INPUT},
        {"in", nullptr, Outcome::MISSING_OUTPUT},
        {"in", "in", Outcome::SAME_NAME},
        {"in", "out", Outcome::RUN_TOOL},
        {"CON:", "CON:", Outcome::SAME_NAME},
        {"CON:", "con:", Outcome::RUN_TOOL},
        {"-", "-", Outcome::RUN_TOOL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(plan(COPIER, c.input, c.output).outcome, c.outcome);
    }
    // The second row also gives "missing" as the output, so creating the output before opening the
    // input would show here.
    EXPECT_FALSE(fake_host::has_file("missing")) << "no test may create the missing input";
    // A tool without an output must not ask for one.
    EXPECT_EQ(plan(COUNTER, "in", nullptr).outcome, Outcome::RUN_TOOL);
}

// Standard output that is the input's file is the same name, under any of
// the input's names; any other output, or a console that is no file, is not.
TEST_F(FrameTest, StandardOutputOntoTheInputIsTheSameName) {
    // A second name for the same file, so that comparing the texts of the names cannot find the
    // clash.
    fake_host::link_file("in", "./in");
    fake_host::put_file("other", "");
    struct Case {
        const char* input;
        const char* output;
        // The files the standard streams are redirected to; they matter just where a name stands
        // for the console.
        const char* standard_input;
        const char* standard_output;
        Outcome outcome;
    };
    // What counts is the file standard output leads to. "-" twice is refused when both streams
    // lead to "in", even as "./in", and runs when standard input is "other". An output named
    // "other" runs although standard output is "in", since the tool would not write there. PRN: as
    // the input is no file and cannot clash.
    const Case cases[] = {
        {"in", "-", "", "in", Outcome::SAME_NAME},
        {"./in", "CON:", "", "in", Outcome::SAME_NAME},
        {"-", "-", "in", "./in", Outcome::SAME_NAME},
        {"con:", "con:", "in", "in", Outcome::SAME_NAME},
        {"in", "-", "", "other", Outcome::RUN_TOOL},
        {"in", "-", "", "", Outcome::RUN_TOOL},
        {"-", "-", "other", "in", Outcome::RUN_TOOL},
        {"in", "other", "", "in", Outcome::RUN_TOOL},
        {"PRN:", "-", "in", "in", Outcome::RUN_TOOL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " " + c.output + " <" + c.standard_input + " >" + c.standard_output);
        fake_host::redirect_standard_streams(c.standard_input, c.standard_output);
        EXPECT_EQ(plan(COPIER, c.input, c.output).outcome, c.outcome);
        // The dispatch must leave the input whole in the rows that run as well as in those it
        // refuses.
        EXPECT_EQ(fake_host::file("in"), "input");
    }
}

// The names differ, so the clash shows only once both are open. The output must therefore be
// opened without cutting it, or the input would be lost before the comparison.
TEST_F(FrameTest, OneFileUnderTwoNamesIsTheSameName) {
    fake_host::link_file("in", "./in");
    fake_host::put_file("out", "old output");
    EXPECT_EQ(plan(COPIER, "in", "./in").outcome, Outcome::SAME_NAME);
    EXPECT_EQ(fake_host::file("in"), "input") << "neither written nor cut";
    // The contents alone would not show a write that put the same bytes back.
    EXPECT_EQ(fake_host::writes("in"), std::vector<int>{});
    EXPECT_EQ(plan(COPIER, "in", "out").outcome, Outcome::RUN_TOOL);
    EXPECT_EQ(fake_host::file("out"), "") << "the old output is cut at close";
}

TEST_F(FrameTest, AnOutputThatCanBeNeitherOpenedNorCreated) {
    // "out" does not exist, so opening it fails and creating it is the last resort, which this
    // refuses.
    fake_host::faults().refuse_create = true;
    const ClassicStreams refused = try_classic_streams(COPIER, "in", "out");
    EXPECT_EQ(refused.outcome, Outcome::CANNOT_CREATE_OUTPUT);
    EXPECT_EQ(refused.streams.output, NO_STREAM);
    EXPECT_FALSE(fake_host::has_file("out"));
    // A refused output leaves the input open, and closing it falls to the caller.
    EXPECT_EQ(close_stream(refused.streams.input), 0);
    // Lifted so that the second refusal can come from the full slot table alone.
    fake_host::faults().refuse_create = false;

    // Every slot taken: the input opens in the last one, then the output in none.
    std::vector<ByteStream> held;
    // Seven streams held leave one slot free: enough for the input, not for the output after it.
    for (int slot = 0; slot < 7; ++slot) held.push_back(open_for_reading("in"));
    const ClassicStreams crowded = try_classic_streams(COPIER, "in", "out");
    EXPECT_EQ(crowded.outcome, Outcome::CANNOT_CREATE_OUTPUT);
    EXPECT_EQ(close_stream(crowded.streams.input), 0);
    for (ByteStream stream : held) EXPECT_EQ(close_stream(stream), 0);
}

// Windows and DOS: "/?" is --help, option letters count in either case, and
// a pattern stands for the files it matches, which decide one report or the table.
TEST_F(FrameTest, CommandLineOfASystemWhoseShellLeavesWildcards) {
    // Sets the habits of a system that takes DOS switches, leaves wildcards to the program and
    // ends lines with CR LF.
    fake_host::habits() = {true, true, "\r\n"};
    fake_host::put_matches("*.p", {"a.p", "b.p"});
    fake_host::put_matches("a*", {"a.p"});
    // The number of matches decides: "*.p" has two and gives the table, "a*" has one and "none*"
    // none, and both keep the single report. The count of names stays 1, as one was typed. Either
    // case is accepted for option letters but not for long options, so "--WIDE" is unknown. "/?"
    // after "--" is a name, and COPIER's two names are not expanded.
    const PlanCase cases[] = {
        {&COPIER, {"/?"}, Outcome::HELP, 0, false, false, 0},
        {&COUNTER, {"in", "/?"}, Outcome::HELP, 1, false, false, 0},
        {&COPIER, {"?/", "in"}, Outcome::USAGE, 0, false, false, 0},
        {&COPIER, {"--", "/?", "out"}, Outcome::RUN_TOOL, 2, false, false, 0},
        {&COPIER, {"-I", "a"}, Outcome::RUN_TOOL, 1, true, false, 0},
        {&COPIER, {"in", "-W", "out"}, Outcome::RUN_TOOL, 2, false, false, WIDE_GIVEN},
        {&COPIER, {"--WIDE", "in", "out"}, Outcome::UNKNOWN_OPTION, 0, false, false, 0},
        {&COUNTER, {"-T", "a"}, Outcome::RUN_TOOL, 1, false, true, 0},
        {&COUNTER, {"*.p"}, Outcome::RUN_TOOL, 1, false, true, 0},
        {&COUNTER, {"a*"}, Outcome::RUN_TOOL, 1, false, false, 0},
        {&COUNTER, {"none*"}, Outcome::RUN_TOOL, 1, false, false, 0},
        {&COPIER, {"*.p", "out"}, Outcome::RUN_TOOL, 2, false, false, 0},
    };
    expect_plans(cases);
}

// Two kinds of line end are told apart here. The usage screen and the banner go through
// console_text and end lines with CR LF under either set of habits; the help and version texts
// follow the system's own line end and are delivered before they are read.
TEST_F(FrameTest, UsageScreenHelpAndBanner) {
    write_usage_screen(COPIER);
    const std::string copier_usage = "\r\nSyntax: COPIER <infile> <outfile>\r\n"
                                     "where   infile  is the filespec for the input data\r\n"
                                     "        outfile is the filespec for the output data\r\n"
                                     "\r\none\r\ntwo\r\n\r\nthree\r\n\r\n";
    EXPECT_EQ(fake_host::console_output(), copier_usage);
    // --help in the system's own line ends, without the first blank line.
    fake_host::reset();
    write_help_screen(COPIER);
    deliver_console_output();
    EXPECT_EQ(fake_host::console_output(), "Syntax: COPIER <infile> <outfile>\n"
                                           "where   infile  is the filespec for the input data\n"
                                           "        outfile is the filespec for the output data\n"
                                           "\none\ntwo\n\nthree\n\n"
                                           "Options:\n"
                                           "  -i FILE...    convert each FILE in place\n"
                                           "  -w, --wide   wider\n"
                                           "  -             as a name: standard input or output, byte for byte\n"
                                           "  --            ends the options: every argument after it is a name\n"
                                           "  --help        this screen\n"
                                           "  --version     the version and the licence\n");
    // Empties the console text, as each comparison covers the whole of it, and puts the default
    // habits back.
    fake_host::reset();
    fake_host::habits() = {true, true, "\r\n"};
    // COUNTER has no output and no options of its own, so the help offers the table in place of -i
    // and drops the words "With -i" before the wildcards.
    write_help_screen(COUNTER);
    deliver_console_output();
    EXPECT_EQ(fake_host::console_output(), "Syntax: COUNTER <infile>\r\n"
                                           "where   infile  is the filespec for the input data\r\n"
                                           "\r\none\r\ntwo\r\n\r\nthree\r\n\r\n"
                                           "Options:\r\n"
                                           "  FILE FILE...  one line for each FILE, then their total\r\n"
                                           "  -t, --table   that table for one FILE too\r\n"
                                           "  -             as a name: standard input or output, byte for byte\r\n"
                                           "  --            ends the options: every argument after it is a name\r\n"
                                           "  --help, /?    this screen\r\n"
                                           "  --version     the version and the licence\r\n"
                                           "Option letters may be typed in either case.\r\n"
                                           "A FILE may hold the wildcards * and ?.\r\n");
    fake_host::reset();
    write_version(COPIER);
    deliver_console_output();
    EXPECT_EQ(fake_host::console_output(), "copier (prgtools) " PRGTOOLS_VERSION "\n"
                                           "Copyright (C) 2026 The prgtools authors\n"
                                           "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                           "This is free software: you are free to change and redistribute it.\n"
                                           "There is NO WARRANTY, to the extent permitted by law.\n");
    fake_host::reset();
    write_usage_screen(COUNTER);
    EXPECT_EQ(fake_host::console_output(),
              "\r\nSyntax: COUNTER <infile>\r\n"
              "where   infile  is the filespec for the input data\r\n"
              "\r\none\r\ntwo\r\n\r\nthree\r\n\r\n");
    fake_host::reset();
    // The reset has restored the plain line feed as the system's line end, yet the banner still
    // expects CR LF.
    write_banner(COUNTER);
    EXPECT_EQ(fake_host::console_output(),
              "\r\nPROGRAM: COUNTER\r\nAuthor : Vellowick\r\nDate   : 02Feb85\r\nVersion: 0.9\r\n");
}

// close_classic_streams ends the process on a failure; the fake host's end
// writes the console text to standard error for the death test to read.
TEST_F(FrameTest, ReadFailuresAreNamedBeforeWriteFailures) {
    // Both sides are made to fail: reading stops at 130 of the 300 bytes, and the disk takes only
    // 10. The message must name the input alone.
    fake_host::put_file("in", std::string(300, 'x'));
    fake_host::faults().read_error_at = 130;
    fake_host::faults().space = 10;
    const ClassicStreams plan = try_classic_streams(COPIER, "in", "out");
    ASSERT_EQ(plan.outcome, Outcome::RUN_TOOL);
    // A failed read ends this loop just as the end of the input does; the difference comes out
    // when the stream is closed.
    for (int byte = read_byte(plan.streams.input); byte != END_OF_INPUT; byte = read_byte(plan.streams.input)) {
        write_byte(plan.streams.output, byte);
    }
    // The statement runs in a child process, so its closing and ending leave the streams here open
    // for the next check.
    EXPECT_EXIT(close_classic_streams(COPIER, plan.streams, "in", "out"), ::testing::ExitedWithCode(1),
                "^\r\nCannot read input file in\r\n$");
    fake_host::faults().read_error_at = -1;
    // The child swaps its failed input for a newly opened console, which closes without error, so
    // that the write failure is left to be reported.
    EXPECT_EXIT(
        {
            ToolStreams streams = plan.streams;
            streams.input = open_for_reading("CON:");
            close_classic_streams(COPIER, streams, "in", "out");
        },
        ::testing::ExitedWithCode(1), "^\r\nCannot write output file out\r\n$");
    // The stream remembers its failure: closing reports it although the fault was lifted above.
    // These closes also free the slots in this process, which the children could not do.
    EXPECT_EQ(close_stream(plan.streams.input), -1);
    EXPECT_EQ(close_stream(plan.streams.output), -1);
}

TEST_F(FrameTest, CleanClosesReturn) {
    const ClassicStreams plan = try_classic_streams(COPIER, "in", "out");
    ASSERT_EQ(plan.outcome, Outcome::RUN_TOOL);
    // Coming back from this call is part of the check, as a failure would end the process inside
    // it.
    close_classic_streams(COPIER, plan.streams, "in", "out");
    EXPECT_EQ(open_file_slot_count(), 0);
    EXPECT_EQ(fake_host::console_output(), "");
}

// A tool's work for these tests: the input in upper case.
void shout(ToolStreams streams) {
    for (int byte = read_byte(streams.input); byte != END_OF_INPUT; byte = read_byte(streams.input)) {
        // Moves the letters a to z only: 'q' is 113, and 113 - 97 + 65 = 81 is 'Q'. Other bytes
        // pass unchanged.
        write_byte(streams.output, byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte);
    }
}

// Converts the files typed in place; true when one of them failed.
bool converted(const std::vector<const char*>& typed, const Arguments& arguments) {
    ToolRun run = begin_tool_run(COPIER, arguments.count(), arguments.data());
    ToolStreams streams;
    // Each pass gets the next file that could be opened. Files that cannot be converted are
    // reported on the way and never reach the body, so the streams are ready to use here. The
    // result of closing is dropped because run_failed gathers the failures of the run.
    while (open_tool_streams(run, streams)) {
        shout(streams);
        (void)close_tool_streams(run, streams);
    }
    // The list as typed serves only to label a failure here.
    EXPECT_EQ(open_file_slot_count(), 0) << typed.size();
    return run_failed();
}

TEST_F(FrameTest, InPlaceEachFileIsReplacedOnlyWhenAllOfItWasWritten) {
    fake_host::put_file("a", "one");
    fake_host::put_file("b", "two");
    // A name that exists but is no regular file, so it cannot be converted.
    fake_host::put_other("dir");
    // The names that fail stand between two that succeed, which shows that a failure does not stop
    // the run.
    const std::vector<const char*> typed = {"-i", "a", "dir", "CON:", "missing", "b"};
    const Arguments arguments(typed);
    EXPECT_TRUE(converted(typed, arguments));
    EXPECT_EQ(fake_host::file("a"), "ONE");
    EXPECT_EQ(fake_host::file("b"), "TWO");
    // One message for each failed name, in the order typed. The doubled colon is that of the name
    // "CON:" followed by the reporter's own.
    EXPECT_EQ(fake_host::error_output(),
              "copier: dir: Not a regular file\n"
              "copier: CON:: Not a regular file\n"
              "copier: missing: No such file or directory\n");
    EXPECT_EQ(fake_host::names(), (std::vector<std::string>{"a", "b", "dir", "in"})) << "no replacement left behind";

    // A write, a read or the replacing that fails leaves the original whole.
    struct Fault {
        const char* name;
        // Takes a lambda without captures, so the table can hold code and apply it later.
        void (*set)(fake_host::Faults&);
        const char* message;
    };
    // 100 bytes of space and a read error at 150 both strike within the 300 bytes, after part of
    // the file has been converted.
    const Fault faults[] = {
        {"full disk", [](fake_host::Faults& f) { f.space = 100; }, "copier: big: No space left on device\n"},
        {"read error", [](fake_host::Faults& f) { f.read_error_at = 150; }, "copier: big: Input/output error\n"},
        {"no replacing", [](fake_host::Faults& f) { f.replace_fails = true; }, "copier: big: Permission denied\n"},
        {"no replacement", [](fake_host::Faults& f) { f.refuse_create = true; }, "copier: big: Permission denied\n"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Comes before the file and the fault are set, as it clears both. It also removes the "in"
        // of SetUp, so "big" must be the only name at the end.
        fake_host::reset();
        fake_host::put_file("big", std::string(300, 'q'));
        fault.set(fake_host::faults());
        const std::vector<const char*> one = {"-i", "big"};
        const Arguments big(one);
        EXPECT_TRUE(converted(one, big));
        // A conversion that got through would have left capitals, so lower case proves that the
        // original is still there.
        EXPECT_EQ(fake_host::file("big"), std::string(300, 'q'));
        EXPECT_EQ(fake_host::error_output(), fault.message);
        EXPECT_EQ(fake_host::names(), std::vector<std::string>{"big"});
    }
}

// The names a run over many files goes through, and what it wrote on
// standard error.
std::vector<std::string> names_of_run(const ToolDescription& tool, const std::vector<const char*>& typed) {
    const Arguments arguments(typed);
    ToolRun run = begin_tool_run(tool, arguments.count(), arguments.data());
    std::vector<std::string> names;
    ToolStreams streams;
    while (open_tool_streams(run, streams)) {
        // open_tool_streams sets the name, and the next pass changes it, so a copy is kept.
        names.emplace_back(run.name);
        // A tool without an output has no stream to write to; its input is closed unread.
        if (tool.takes_output) shout(streams);
        (void)close_tool_streams(run, streams);
    }
    // A run counts as failed exactly when it had something to say on standard error.
    EXPECT_EQ(run_failed(), !fake_host::error_output().empty());
    EXPECT_EQ(open_file_slot_count(), 0);
    return names;
}

TEST_F(FrameTest, APatternGivesTheFilesItMatchesAndOneThatMatchesNoneIsReported) {
    using Names = std::vector<std::string>;
    fake_host::habits() = {true, true, "\r\n"};
    fake_host::put_file("a.p", "one");
    fake_host::put_file("b.p", "two");
    fake_host::put_matches("*.p", {"a.p", "b.p"});
    fake_host::put_matches("a*", {"a.p"});
    EXPECT_EQ(names_of_run(COUNTER, {"*.p"}), (Names{"a.p", "b.p"}));
    EXPECT_EQ(names_of_run(COUNTER, {"a*"}), Names{"a.p"});
    // The pattern without a match is reported and passed over, and the run goes on to "a*".
    EXPECT_EQ(names_of_run(COUNTER, {"in", "none*", "a*"}), (Names{"in", "a.p"}));
    EXPECT_EQ(fake_host::error_output(), "counter: none*: no such file\r\n");

    fake_host::reset();
    // The reset restores the default habits, under which "x?" would be an ordinary name.
    fake_host::habits() = {true, true, "\r\n"};
    fake_host::put_file("a.p", "one");
    fake_host::put_file("b.p", "two");
    fake_host::put_matches("*.p", {"a.p", "b.p"});
    EXPECT_EQ(names_of_run(COUNTER, {"x?"}), Names{});
    EXPECT_EQ(fake_host::error_output(), "counter: x?: no such file\r\n");
    EXPECT_EQ(fake_host::console_output(), "") << "one name matching none is no report and no table";

    fake_host::reset();
    fake_host::habits() = {true, true, "\r\n"};
    fake_host::put_file("a.p", "one");
    fake_host::put_file("b.p", "two");
    fake_host::put_matches("*.p", {"a.p", "b.p"});
    // Each match is converted in place as if it had been typed itself.
    EXPECT_EQ(names_of_run(COPIER, {"-i", "*.p"}), (Names{"a.p", "b.p"}));
    EXPECT_EQ(fake_host::file("a.p"), "ONE");
    EXPECT_EQ(fake_host::file("b.p"), "TWO");
}

TEST_F(FrameTest, TheTwoNamesOfTheOriginalFormsAreNeverExpanded) {
    fake_host::put_file("i*", "a file of that name");
    fake_host::put_matches("i*", {"in"});
    fake_host::put_matches("o*", {"out"});
    // Where the shell has expanded every wildcard, a name holding one is a file like any other.
    EXPECT_EQ(plan(COPIER, "in", "o*").outcome, Outcome::RUN_TOOL);
    // The file is made under the very name typed, not under the match registered for it.
    EXPECT_TRUE(fake_host::has_file("o*"));
    fake_host::reset();
    fake_host::habits() = {true, true, "\r\n"};
    fake_host::put_file("in", "input");
    fake_host::put_file("i*", "a file of that name");
    fake_host::put_matches("i*", {"in"});
    fake_host::put_matches("o*", {"out"});
    // Refused although a file is called exactly "i*" and the pattern has a match: neither may be
    // used.
    EXPECT_EQ(plan(COPIER, "i*", "out").outcome, Outcome::CANNOT_OPEN_INPUT);
    EXPECT_EQ(plan(COPIER, "in", "o*").outcome, Outcome::CANNOT_CREATE_OUTPUT);
    // No match is registered for "o?"; the character alone is enough to refuse it.
    EXPECT_EQ(plan(COPIER, "in", "o?").outcome, Outcome::CANNOT_CREATE_OUTPUT);
    // Checked before the next line, whose output may be created.
    EXPECT_EQ(fake_host::names(), (std::vector<std::string>{"i*", "in"})) << "nothing made";
    // The '?' of the prefix is skipped with its first four characters, leaving C:\out, which holds
    // no wildcard; in the next line the star after the prefix still counts.
    EXPECT_EQ(plan(COPIER, "in", "\\\\?\\C:\\out").outcome, Outcome::RUN_TOOL) << "the long-name prefix";
    EXPECT_EQ(plan(COPIER, "in", "\\\\?\\C:\\o*").outcome, Outcome::CANNOT_CREATE_OUTPUT);
}

} // namespace

namespace {

// Returns the words with slot 0 included, so each expected list starts with an empty text. They
// are copied because the arguments point into line, which ends with this function.
std::vector<std::string> split(const std::string& tail) {
    CommandLine line{};
    split_command_tail(tail.c_str(), line);
    std::vector<std::string> words;
    for (int slot = 0; slot < line.count; ++slot) words.emplace_back(line.arguments[slot]);
    return words;
}

// Runs of spaces and TABs, mixed or at either end, make no empty arguments. Quotation marks do not
// hold words together, and '?' and '#' get no special treatment at this stage.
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
    // The leading blank is one of the 126 characters, which leaves 125 for the name.
    EXPECT_EQ(split(" " + long_name + "\r"), (Words{"", std::string(125, 'n')}));
    // Without a blank all 126 go to the name, and "yz" is cut off.
    EXPECT_EQ(split(std::string(126, 'x') + "yz\r"), (Words{"", std::string(126, 'x')}));
    // 63 one-letter arguments fill the tail exactly.
    std::string tail;
    Words words{""};
    // Each argument takes a blank and a letter: 63 * 2 = 126. With slot 0 that fills 64 of the 65
    // slots in CommandLine.
    for (int argument = 0; argument < 63; ++argument) {
        tail += " a";
        words.emplace_back("a");
    }
    // The added " b" lies past character 126, so it must neither appear nor disturb the 63 before
    // it.
    EXPECT_EQ(split(tail + " b\r"), words);
}

} // namespace
