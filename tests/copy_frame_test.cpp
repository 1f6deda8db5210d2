// The command frame as every copying tool shows it, run end to end on real
// files: arguments, messages, statuses, and the faults the frame mends.
#include "copy_tools.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test and tool, so SetUp writes in.prg again each time
// and no test depends on another's files.
class CopyFrameTest : public ::testing::TestWithParam<CopyTool> {
protected:
    void SetUp() override { write_file(scratch / "in.prg", tool().sample_input); }
    const CopyTool& tool() const { return GetParam(); }
    // The directory is set last, over anything the caller put in options, because the tests name
    // their files relative to the scratch directory.
    RunResult run(const std::vector<std::string>& arguments, RunOptions options = {}) {
        options.directory = scratch.path();
        return run_program(tool().program, arguments, options);
    }
    void expect_input_untouched() { EXPECT_EQ(read_file(scratch / "in.prg"), tool().sample_input); }

    ScratchDirectory scratch;
};

TEST_P(CopyFrameTest, ArgumentsAndMessages) {
    struct Case {
        std::vector<std::string> arguments;
        std::string console;
        int status;
    };
    const std::string same = "\r\nInput filename and output filename cannot be the same.\r\n";
    // A leading ? or # wins over whatever follows it, even two equal names. A missing input is
    // reported before a missing output name, so "missing.prg" alone never gets as far as "Missing
    // Output Filename". The third spelling of in.prg leaves the scratch directory and comes back:
    // for /tmp/abc it is ../abc/in.prg. In "in.prg/out" a plain file stands where a folder is
    // needed, so creation fails.
    const Case cases[] = {
        {{}, tool().usage, 0},
        {{"?"}, tool().usage, 0},
        {{"?in.prg", "out.prg"}, tool().usage, 0},
        {{"#"}, tool().banner, 0},
        {{"#in.prg", "in.prg"}, tool().banner, 0},
        {{"missing.prg"}, "\r\nCannot open input file missing.prg\r\n", 1},
        {{"missing.prg", "out.prg"}, "\r\nCannot open input file missing.prg\r\n", 1},
        {{"."}, "\r\nCannot open input file .\r\n", 1},
        {{""}, "\r\nCannot open input file \r\n", 1},
        {{"in.prg"}, "\r\nMissing Output Filename\r\n", 1},
        {{"in.prg", "in.prg"}, same, 1},
        {{"in.prg", "./in.prg"}, same, 1},
        {{"in.prg", "../" + scratch.path().substr(scratch.path().rfind('/') + 1) + "/in.prg"}, same, 1},
        {{"in.prg", "in.prg/out"}, "\r\nCannot create output file in.prg/out\r\n", 1},
        {{"in.prg", "."}, "\r\nCannot create output file .\r\n", 1},
        {{"in.prg", "no/such/dir/out.prg"}, "\r\nCannot create output file no/such/dir/out.prg\r\n", 1},
    };
    // The cases share one directory, so both file checks come after each run: an out.prg left by
    // one case would fail the later ones too.
    for (const Case& c : cases) {
        const std::string shown = c.arguments.empty() ? "(nothing)" : c.arguments[0] + " " +
                                  (c.arguments.size() > 1 ? c.arguments[1] : "");
        const RunResult result = run(c.arguments);
        EXPECT_EQ(result.out, c.console) << shown;
        EXPECT_EQ(result.status, c.status) << shown;
        EXPECT_EQ(result.err, "") << shown;
        EXPECT_FALSE(file_exists(scratch / "out.prg")) << shown;
        expect_input_untouched();
    }
}

TEST_P(CopyFrameTest, ExtraNamesAreRefusedBeforeAnythingIsOpened) {
    // What a shell makes of "*.prg" in a folder of three programs.
    write_file(scratch / "b.prg", "b");
    write_file(scratch / "c.prg", "c");
    // If the third name were merely ignored, b.prg would be taken as the output and overwritten;
    // its content shows that this did not happen. Unlike the messages above, this one goes to
    // standard error.
    const RunResult result = run({"in.prg", "b.prg", "c.prg"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, tool().name + ": too many names: " + tool().name + " takes an input and an output name; " +
                              tool().name + " -i FILE... converts many files in place\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_file(scratch / "b.prg"), "b");
    EXPECT_EQ(read_file(scratch / "c.prg"), "c");
    expect_input_untouched();
}

TEST_P(CopyFrameTest, Copies) {
    const RunResult result = run({"in.prg", "out.prg"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 0);
    // Compared in hex so that a difference in control or high bytes can be read in the failure
    // message.
    EXPECT_EQ(hex(read_file(scratch / "out.prg")), hex(tool().sample_output));
    expect_input_untouched();
}

TEST_P(CopyFrameTest, OneFileUnderAnotherNameIsRefused) {
    // A hard link has a path of its own that leads to the same file, so comparing names, even
    // resolved ones, would miss it. The symbolic link's target is relative to the folder that
    // holds the link, hence the bare "in.prg".
    ASSERT_EQ(link((scratch / "in.prg").c_str(), (scratch / "hard.prg").c_str()), 0);
    ASSERT_EQ(symlink("in.prg", (scratch / "soft.prg").c_str()), 0);
    for (const char* other : {"hard.prg", "soft.prg"}) {
        const RunResult result = run({"in.prg", other});
        EXPECT_EQ(result.out, "\r\nInput filename and output filename cannot be the same.\r\n") << other;
        EXPECT_EQ(result.status, 1) << other;
        expect_input_untouched();
    }
}

TEST_P(CopyFrameTest, ALongerExistingOutputIsCutToTheNewOutput) {
    write_file(scratch / "out.prg", std::string(5000, 'z'));
    const RunResult result = run({"in.prg", "out.prg"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(hex(read_file(scratch / "out.prg")), hex(tool().sample_output));

    // out.prg still holds the first run's output here. An empty input gives nothing to write, so
    // the file must be cut even without a write.
    write_file(scratch / "empty.prg", "");
    EXPECT_EQ(run({"empty.prg", "out.prg"}).status, 0);
    EXPECT_EQ(read_file(scratch / "out.prg"), "");
}

TEST_P(CopyFrameTest, ADeviceOutputIsWrittenAndLeftAsItIs) {
    // Linux refuses to set the length of a character device, so status 0 requires that the cut
    // made on regular files does not count as a failure here.
    const RunResult result = run({"in.prg", "/dev/null"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 0);
}

TEST_P(CopyFrameTest, AFullDiskIsReported) {
    // /dev/full opens normally and fails each write with "No space left on device", so the message
    // is the one for writing, not for creating.
    const RunResult result = run({"in.prg", "/dev/full"});
    EXPECT_EQ(result.out, "\r\nCannot write output file /dev/full\r\n");
    EXPECT_EQ(result.status, 1);
    expect_input_untouched();
}

TEST_P(CopyFrameTest, AReadFailureIsReported) {
    // /proc/self/mem can be opened, but reading at offset 0 fails because nothing is mapped there.
    // This reaches the read error, past the open check.
    const RunResult result = run({"/proc/self/mem", "out.prg"});
    EXPECT_EQ(result.out, "\r\nCannot read input file /proc/self/mem\r\n");
    EXPECT_EQ(result.status, 1);
    // Both failed: only the read is named.
    const RunResult both = run({"/proc/self/mem", "/dev/full"});
    EXPECT_EQ(both.out, "\r\nCannot read input file /proc/self/mem\r\n");
    EXPECT_EQ(both.status, 1);
}

TEST_P(CopyFrameTest, MessagesCarryLongAndOddNamesWhole) {
    std::string deep;
    while (deep.size() < 4000) deep += "directory/";
    // The loop stops at exactly 4000 characters and this makes 4006, under Linux's path limit of
    // 4096, so the name fails as missing and not as too long.
    deep += "in.prg";
    // The percent sign would garble the message if the name were used as a format string; the byte
    // E9 is not valid UTF-8 on its own.
    for (const std::string& name : {deep, std::string("50% \"off\"\n\xe9.prg"), std::string("-in.prg")}) {
        // A name that begins with "-" comes after "--", which ends the options.
        const RunResult result = name[0] == '-' ? run({"--", name, "out.prg"}) : run({name, "out.prg"});
        std::string shown;
        // The console shows LF as CR LF, also inside a name; every other byte must come through
        // unchanged.
        for (char byte : name) shown += byte == '\n' ? "\r\n" : std::string(1, byte);
        EXPECT_EQ(result.out, "\r\nCannot open input file " + shown + "\r\n");
        EXPECT_EQ(result.status, 1);
    }
    const RunResult output = run({"in.prg", deep});
    EXPECT_EQ(output.out, "\r\nCannot create output file " + deep + "\r\n");
}

TEST_P(CopyFrameTest, ConsoleOutputThatCannotBeDeliveredFails) {
    const std::string name = tool().name;
    // The usage screen normally ends with status 0, so the 1 comes from the failed delivery alone.
    const RunResult full = run({}, stdout_to("/dev/full"));
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, name + ": cannot write standard output: No space left on device\n");
    const RunResult closed = run({"#"}, stdout_closed());
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, name + ": cannot write standard output: Bad file descriptor\n");
    // A message that cannot be delivered keeps its own status.
    EXPECT_EQ(run({"missing.prg", "out.prg"}, stdout_to("/dev/full")).status, 1);
    // Data to CON: or - that cannot be delivered is a failed output, said
    // once, on standard error.
    for (const std::string output : {"CON:", "-"}) {
        const RunResult data = run({"in.prg", output}, stdout_to("/dev/full"));
        EXPECT_EQ(data.status, 1);
        // The exact match also rules out a second "cannot write standard output" line as in the
        // runs above.
        EXPECT_EQ(data.err, "\r\nCannot write output file " + output + "\r\n");
    }
}

TEST_P(CopyFrameTest, AnOutputTheUserMayNotWriteIsRefused) {
    // Root passes permission checks, so the tool must run as another user, and only root can
    // switch to one.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the tool as nobody";
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is not installed";
    // Others may now enter the folder and reach in.prg but not write there, so the refusal
    // concerns the output.
    ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
    write_file(scratch / "out.prg", "kept");
    RunOptions options;
    options.directory = scratch.path();
    // run() would start the tool itself; here setpriv is the program and the tool one of its
    // arguments.
    const RunResult result =
        run_program("/usr/bin/setpriv",
                    {"--reuid=nobody", "--regid=nogroup", "--clear-groups", tool().program, "in.prg", "out.prg"},
                    options);
    EXPECT_EQ(result.out, "\r\nCannot create output file out.prg\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_file(scratch / "out.prg"), "kept");
}

// The tool's name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tools, CopyFrameTest, ::testing::ValuesIn(copy_tools()),
                         [](const ::testing::TestParamInfo<CopyTool>& info) { return info.param.name; });

} // namespace
