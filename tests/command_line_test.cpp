// The command line a Unix user expects, end to end on the real programs:
// "-" in pipelines, --help and --version, "--", refused names and options,
// many files in place, and prgtally over many files.
#include "copy_tools.h"
#include "fixtures.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Tests compare the whole list of names() with what they expect, so a replacement file left behind
// or an output made by mistake shows up.
class CommandLineTest : public ScratchTest {
protected:
    std::vector<std::string> names() { return scratch.names(); }
};

TEST_F(CommandLineTest, StandardInputAndOutputTakenRawInPipelines) {
    // The literal is split after \x1a because a hex escape takes every hex digit that follows, and
    // the d would become part of it.
    const std::string source = "  a\r\n* b\r\n\tc\x1a" "d\n";
    write_file(scratch / "in.prg", source);
    // Inside the script "$0" is the program given as the second argument.
    const RunResult trimmed = shell("\"$0\" - - < in.prg", PRGTRIM_PROGRAM);
    EXPECT_EQ(hex(trimmed.out), hex("a\r\nc\x1a" "d\n"));
    EXPECT_EQ(trimmed.err, "");
    EXPECT_EQ(trimmed.status, 0);

    // The doubled backslashes leave the escapes to the shell's printf. Of its bytes, 0xE9 loses
    // bit 7 and becomes 0x69, an i, and 0x1A becomes a period instead of ending the input.
    const RunResult seven = shell("printf 'x\\r\\n\\xe9\\x1ay' | \"$0\" - clean.txt", SEVENBIT_PROGRAM);
    EXPECT_EQ(seven.status, 0);
    EXPECT_EQ(hex(read_file(scratch / "clean.txt")), hex("x\r\ni.y"));

    const RunResult tally = shell("\"$0\" - < in.prg", PRGTALLY_PROGRAM);
    EXPECT_NE(tally.out.find("     1 comment lines\r\n"), std::string::npos) << tally.out;
    EXPECT_NE(tally.out.find("     3 total   lines\r\n"), std::string::npos) << tally.out;

    // CON: keeps its console ways: CR before LF, the end at 0x1A.
    const RunResult console = shell("\"$0\" CON: con: < in.prg", PRGTRIM_PROGRAM);
    // The CR of the first line is data and the console adds another before the LF, hence two. The
    // last line stops at its 0x1A, so neither the d nor a line end follows the c.
    EXPECT_EQ(hex(console.out), hex("a\r\r\nc"));
}

TEST_F(CommandLineTest, WithTheDataOnStandardOutputEveryMessageGoesToStandardError) {
    write_file(scratch / "in.prg", "x\n");
    for (const std::string program : {SEVENBIT_PROGRAM, PRGTRIM_PROGRAM}) {
        const RunResult missing = run(program, {"missing.prg", "-"});
        EXPECT_EQ(missing.out, "");
        EXPECT_EQ(missing.err, "\r\nCannot open input file missing.prg\r\n");
        EXPECT_EQ(missing.status, 1);
        // On Linux this file opens, but a read at its start fails because nothing is mapped at
        // address zero. That reaches the read error, which a missing file cannot.
        const RunResult unreadable = run(program, {"/proc/self/mem", "-"});
        EXPECT_EQ(unreadable.out, "");
        EXPECT_EQ(unreadable.err, "\r\nCannot read input file /proc/self/mem\r\n");
        EXPECT_EQ(unreadable.status, 1);
        // And an output file keeps them on standard output, as ever.
        EXPECT_EQ(run(program, {"missing.prg", "out.prg"}).out, "\r\nCannot open input file missing.prg\r\n");
    }
}

// The tool's name is put in front, hence the leading space. PRGTOOLS_VERSION has to be a string
// literal, since it is joined to its neighbours at compile time.
const std::string VERSION_LINES = " (prgtools) " PRGTOOLS_VERSION "\n"
                                  "Copyright (C) 2026 The prgtools authors\n"
                                  "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                  "This is free software: you are free to change and redistribute it.\n"
                                  "There is NO WARRANTY, to the extent permitted by law.\n";

// Standard output appended to the input is the input as its own output, as
// for two names; without the refusal the tool would read its own output
// back until the disk is full.
TEST_F(CommandLineTest, StandardOutputOntoTheInputIsRefused) {
    // The high byte makes any filtering visible: a pass of the tool would add or leave "ai\r\n",
    // and the comparison of g.bin after each case would fail.
    const std::string data = "a\xe9\r\n";
    write_file(scratch / "g.bin", data);
    const std::string same = "\r\nInput filename and output filename cannot be the same.\r\n";
    struct Case {
        std::string script;
        std::string err;
        int status;
    };
    // The redirections are >> and 1<> because a plain > would empty g.bin before the tool starts.
    // The last case appends to another file and has to work: it is the same file that is refused,
    // not appending.
    const Case cases[] = {
        {"\"$0\" g.bin - >> g.bin", same, 1},
        {"\"$0\" g.bin con: >> g.bin", same, 1},
        {"\"$0\" - - < g.bin >> g.bin", same, 1},
        {"\"$0\" CON: - < g.bin 1<> g.bin", same, 1},
        {"\"$0\" g.bin - >> other.bin", "", 0},
    };
    for (const Case& c : cases) {
        const RunResult result = shell(c.script, SEVENBIT_PROGRAM);
        EXPECT_EQ(result.out, "") << c.script;
        EXPECT_EQ(result.err, c.err) << c.script;
        EXPECT_EQ(result.status, c.status) << c.script;
        EXPECT_EQ(hex(read_file(scratch / "g.bin")), hex(data)) << c.script;
    }
    EXPECT_EQ(hex(read_file(scratch / "other.bin")), hex("ai\r\n"));
}

// One name for the program in every line, whatever the program file is
// called; and with the data on standard output not even the memory message
// lands in it.
TEST_F(CommandLineTest, MessagesNameTheToolAndStayOutOfTheData) {
    ASSERT_EQ(symlink(SEVENBIT_PROGRAM, (scratch / "Renamed").c_str()), 0);
    // "#" asks for the banner, and /dev/full refuses every write as a full disk would, so the
    // banner itself is what cannot be written. The message says sevenbit although the program was
    // started as Renamed.
    const RunResult full = run(scratch / "Renamed", {"#"}, stdout_to("/dev/full"));
    EXPECT_EQ(full.err, "sevenbit: cannot write standard output: No space left on device\n");
    EXPECT_EQ(full.status, 1);

    // A skip leaves the test at once, but the checks above have already been made by then.
    if (!have("/usr/bin/prlimit")) GTEST_SKIP() << "prlimit is not installed";
    write_file(scratch / "in.prg", "x\n");
    // The smallest address space in which the program starts at all is too
    // small for its file blocks.
    RunResult first;
    std::string limit;
    // The limit grows from 1 MiB in steps of 128 KiB. Status 127 means the program could not start
    // yet, so the search goes on; status 2 is the one looked for and ends it. Any other status
    // means the program got past the shortage, and a larger limit would not bring it back. limit
    // keeps the value of the last run for the runs below.
    for (int kib = 1024; kib <= 16384 && first.status != 2; kib += 128) {
        limit = "--as=" + std::to_string(kib * 1024);
        first = run("/usr/bin/prlimit", {limit, SEVENBIT_PROGRAM, "in.prg", "-"});
        if (first.status != 127 && first.status != 2) break;
    }
    if (first.status != 2) GTEST_SKIP() << "no address space limit starts the program short of memory here";
    EXPECT_EQ(first.out, "");
    EXPECT_EQ(first.err, "not enough memory\r\n");
    // The mixed case shows that the console's name is matched without regard to case, and that the
    // message avoids standard output for it just as for "-".
    const RunResult to_con = run("/usr/bin/prlimit", {limit, SEVENBIT_PROGRAM, "in.prg", "Con:"});
    EXPECT_EQ(to_con.out, "");
    EXPECT_EQ(to_con.err, "not enough memory\r\n");
    EXPECT_EQ(to_con.status, 2);
    // With an output file the message is on the console, as ever.
    const RunResult to_file = run("/usr/bin/prlimit", {limit, SEVENBIT_PROGRAM, "in.prg", "out.prg"});
    EXPECT_EQ(to_file.out, "not enough memory\r\n");
    EXPECT_EQ(to_file.err, "");
    EXPECT_EQ(to_file.status, 2);
}

TEST_F(CommandLineTest, HelpVersionAndTheEndOfTheOptions) {
    for (const CopyTool& tool : copy_tools()) {
        const RunResult help = run(tool.program, {"--help"});
        // The parentheses around the choice are needed, as + binds tighter than ?: and would
        // otherwise take the rest of the text into one arm.
        EXPECT_EQ(help.out, help_usage(tool.name, "\n") + "Options:\n  -i FILE...    convert each FILE in place\n" +
                                (tool.name == "prgtrim" ? "  -x, --xbase   keep the meaning of xBase programs\n" : "") +
                                "  -             as a name: standard input or output, byte for byte\n"
                                "  --            ends the options: every argument after it is a name\n"
                                "  --help        this screen\n"
                                "  --version     the version and the licence\n");
        EXPECT_EQ(help.status, 0);
        // This test makes no in.prg, so the status of 0 shows that --version is answered without
        // opening the name after it.
        const RunResult version = run(tool.program, {"--version", "in.prg"});
        EXPECT_EQ(version.out, tool.name + VERSION_LINES);
        EXPECT_EQ(version.status, 0);
        // "#" keeps the banner, and "/?" is a name here, as the shell gave it.
        EXPECT_EQ(run(tool.program, {"#"}).out, tool.banner);
        const RunResult slash = run(tool.program, {"/?", "out.prg"});
        EXPECT_EQ(slash.out, "\r\nCannot open input file /?\r\n");
        EXPECT_EQ(slash.status, 1);
    }
    const RunResult tally_help = run(PRGTALLY_PROGRAM, {"--help"});
    EXPECT_EQ(tally_help.out, help_usage("prgtally", "\n") +
                                  "Options:\n"
                                  "  FILE FILE...  one line for each FILE, then their total\n"
                                  "  -t, --table   that table for one FILE too\n"
                                  "  -x, --xbase   count the comment forms of xBase programs\n"
                                  "  -             as a name: standard input or output, byte for byte\n"
                                  "  --            ends the options: every argument after it is a name\n"
                                  "  --help        this screen\n"
                                  "  --version     the version and the licence\n");
    EXPECT_EQ(run(PRGTALLY_PROGRAM, {"--version"}).out, "prgtally" + VERSION_LINES);
    write_file(scratch / "#draft.prg", "  * note\n  x\n");
    // Without the "--" a leading # or - could be read as a request for the banner or as an option;
    // after it both arguments are plain names.
    const RunResult draft = run(PRGTRIM_PROGRAM, {"--", "#draft.prg", "-out.prg"});
    EXPECT_EQ(draft.out, "");
    EXPECT_EQ(draft.status, 0);
    EXPECT_EQ(read_file(scratch / "-out.prg"), "x\n");
}

TEST_F(CommandLineTest, UnknownOptionsAndMissingNamesOpenNothing) {
    write_file(scratch / "in.prg", "x\n");
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        std::string err;
    };
    // An option counts as one between names too, and --help-me is not taken for --help by its
    // beginning. The -x and -i here are options of other tools in the set, so each is refused by
    // the tool that lacks it. The last -i is known but has no names to work on.
    const Case cases[] = {
        {PRGTRIM_PROGRAM, {"in.prg", "--help-me", "out.prg"},
         "prgtrim: unknown option --help-me (prgtrim --help lists the options)\n"},
        {SEVENBIT_PROGRAM, {"-x", "in.prg", "out.prg"}, "sevenbit: unknown option -x (sevenbit --help lists the options)\n"},
        {PRGTALLY_PROGRAM, {"-i", "in.prg"}, "prgtally: unknown option -i (prgtally --help lists the options)\n"},
        {SEVENBIT_PROGRAM, {"-i"}, "sevenbit: -i needs the names of the files to convert\n"},
    };
    for (const Case& c : cases) {
        const RunResult result = run(c.program, c.arguments);
        EXPECT_EQ(result.out, "") << c.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, 1) << c.err;
        // With in.prg alone in the folder, no out.prg was created before the arguments were
        // refused.
        EXPECT_EQ(names(), std::vector<std::string>{"in.prg"}) << c.err;
    }
}

TEST_F(CommandLineTest, ManyFilesConvertedInPlaceInOneRun) {
    write_file(scratch / "a.prg", "  * note\r\n\tSTORE 1 TO x\r\n");
    write_file(scratch / "b.prg", "  RETURN\n");
    // These bits differ from the 0644 a new file commonly gets, so a replacement that did not take
    // them over would be noticed.
    ASSERT_EQ(chmod((scratch / "b.prg").c_str(), 0640), 0);
    write_file(scratch / "empty.prg", "");
    ASSERT_EQ(mkdir((scratch / "folder").c_str(), 0755), 0);
    ASSERT_EQ(symlink("a.prg", (scratch / "link.prg").c_str()), 0);
    // Opening a FIFO for reading normally waits for a writer, and none comes here; a tool that did
    // so before looking at the file's type would hang.
    ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0600), 0);
    // The names that are refused stand between good ones, so b.prg and empty.prg show that the run
    // goes on past each of them. The link points to a file that is itself converted, yet is
    // refused as a link.
    const RunResult result =
        run(PRGTRIM_PROGRAM, {"-i", "a.prg", "folder", "link.prg", "fifo", "missing.prg", "b.prg", "empty.prg", "-"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "prgtrim: folder: Is a directory\n"
              "prgtrim: link.prg: Not a regular file\n"
              "prgtrim: fifo: Not a regular file\n"
              "prgtrim: missing.prg: No such file or directory\n"
              "prgtrim: -: Not a regular file\n");
    // One refused name is enough for status 1, though three files were converted.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_file(scratch / "a.prg"), "STORE 1 TO x\r\n");
    EXPECT_EQ(read_file(scratch / "b.prg"), "RETURN\n");
    EXPECT_EQ(read_file(scratch / "empty.prg"), "");
    struct stat status;
    ASSERT_EQ(stat((scratch / "b.prg").c_str(), &status), 0);
    // The mask takes off the file type, which st_mode holds as well.
    EXPECT_EQ(status.st_mode & 07777, 0640u) << "the permission bits are kept";
    EXPECT_EQ(names(), (std::vector<std::string>{"a.prg", "b.prg", "empty.prg", "fifo", "folder", "link.prg"}));

    write_file(scratch / "c.prg", "\xe9\r\n");
    const RunResult seven = run(SEVENBIT_PROGRAM, {"-i", "c.prg", "a.prg"});
    EXPECT_EQ(seven.err, "");
    EXPECT_EQ(seven.status, 0);
    EXPECT_EQ(read_file(scratch / "c.prg"), "i\r\n");
}

TEST_F(CommandLineTest, AFailedConversionLeavesTheOriginalWhole) {
    std::string big;
    // Each turn adds 45 and 10 bytes, 11,000,000 in all: far beyond the size limit below, and
    // enough work for a signal to arrive before the end.
    for (int line = 0; line < 200000; ++line) big += "   STORE a * b TO c  && a line of a program\r\n* a note\r\n";
    write_file(scratch / "big.prg", big);
    write_file(scratch / "small.prg", "  x\n");

    // A file-size limit stands for a full disk: the write fails part-way.
    if (have("/usr/bin/prlimit")) {
        // Past the limit the kernel also sends SIGXFSZ, which by default ends a process. The
        // message and the converted small.prg show that the tool outlives it and sees a failed
        // write instead.
        const RunResult full = run("/usr/bin/prlimit", {"--fsize=100000", PRGTRIM_PROGRAM, "-i", "big.prg", "small.prg"});
        EXPECT_EQ(full.err, "prgtrim: big.prg: File too large\n");
        EXPECT_EQ(full.status, 1);
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
        EXPECT_TRUE(read_file(scratch / "big.prg") == big) << "the original changed";
        EXPECT_EQ(read_file(scratch / "small.prg"), "x\n") << "the run goes on after a failed file";
        EXPECT_EQ(names(), (std::vector<std::string>{"big.prg", "small.prg"}));
    }

    // SIGINT in the middle takes the replacement with it; SIGKILL cannot,
    // but leaves the original whole all the same. The signal comes once the
    // replacement holds its first bytes.
    const std::string kill_in_the_middle =
        "set -m; \"$0\" -i big.prg & pid=$!; "
        "for i in $(seq 400); do r=$(ls -a | grep prgtools); [ -n \"$r\" ] && [ -s \"$r\" ] && break; sleep 0.01; done; "
        "kill -$1 $pid; wait $pid; echo $?";
    // In the script $0 is the program and $1 the signal. "set -m" is needed because a shell
    // without job control starts background commands with SIGINT ignored. The loop looks for a
    // non-empty replacement up to 400 times, a hundredth of a second apart, and then the signal is
    // sent whether one was found or not.
    const RunResult interrupted = run("/bin/bash", {"-c", kill_in_the_middle, SEVENBIT_PROGRAM, "INT"});
    // This holds even if the run finished first: big is all printable text with CR LF pairs, which
    // sevenbit copies unchanged. prgtrim would not do here, as a finished run of it shortens the
    // file.
    EXPECT_TRUE(read_file(scratch / "big.prg") == big) << "the original changed";
    // The shell reports a death by signal as 128 plus its number, so SIGINT gives 130 and SIGKILL,
    // below, 137.
    if (interrupted.out == "130\n") {
        EXPECT_EQ(names(), (std::vector<std::string>{"big.prg", "small.prg"})) << "the replacement is removed";
    } else {
        EXPECT_EQ(interrupted.out, "0\n") << "the run ended before it could be interrupted";
    }
    const RunResult killed = run("/bin/bash", {"-c", kill_in_the_middle, SEVENBIT_PROGRAM, "KILL"});
    EXPECT_TRUE(read_file(scratch / "big.prg") == big) << "the original changed";
    // The names are not compared after SIGKILL, since a replacement may be left in the folder.
    EXPECT_TRUE(killed.out == "137\n" || killed.out == "0\n") << killed.out;
}

TEST_F(CommandLineTest, AFolderTheUserMayNotWriteLeavesTheOriginalWhole) {
    // Root is needed to change to another user, and the tool must not keep it, because root passes
    // over the permission bits this test relies on.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the tool as nobody";
    if (!have("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is not installed";
    ASSERT_EQ(mkdir((scratch / "locked").c_str(), 0755), 0);
    write_file(scratch / "locked/a.prg", "  x\n");
    // Everyone may write the file itself, so the refusal can come from nothing but its folder,
    // where nobody may not create a replacement.
    ASSERT_EQ(chmod((scratch / "locked/a.prg").c_str(), 0666), 0);
    // The other user has to be able to pass through the scratch folder, or the tool would fail
    // before it reached the locked one.
    ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
    const RunResult result = run("/usr/bin/setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                                      PRGTRIM_PROGRAM, "-i", "locked/a.prg"});
    EXPECT_EQ(result.err, "prgtrim: locked/a.prg: Permission denied\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_file(scratch / "locked/a.prg"), "  x\n");
}

TEST_F(CommandLineTest, PrgtallyOverManyFiles) {
    write_file(scratch / "a.prg", "* one\r\nx\r\ny\r\n");
    write_file(scratch / "b file.prg", "*\n*\n");
    write_file(scratch / "c.prg", "p\nq\n\n* r\n");
    const RunResult result = run(PRGTALLY_PROGRAM, {"a.prg", "b file.prg", "missing.prg", "c.prg", "/proc/self/mem"});
    // The fields are comment lines, other lines, all lines, the first divided by the second, and
    // the name. With no other lines there is nothing to divide by, hence the "-" of b file.prg.
    // The empty line of c.prg counts among the others, so its ratio is 1/3. The total divides the
    // sums, 4/5, and does not average the rows; the two files that failed add nothing to it.
    EXPECT_EQ(result.out,
              "1\t2\t3\t0.500\ta.prg\n"
              "2\t0\t2\t-\tb file.prg\n"
              "1\t3\t4\t0.333\tc.prg\n"
              "4\t5\t9\t0.800\ttotal\n");
    EXPECT_EQ(result.err,
              "prgtally: missing.prg: No such file or directory\n"
              "prgtally: /proc/self/mem: Input/output error\n");
    EXPECT_EQ(result.status, 1);

    // A name with a line feed or a TAB is quoted, so no row splits and none
    // can be forged.
    write_file(scratch / "new\nline.prg", "* a\n");
    write_file(scratch / "1\t0\t1\t-\tforged.prg", "b\n");
    const RunResult quoted = run(PRGTALLY_PROGRAM, {"new\nline.prg", "1\t0\t1\t-\tforged.prg"});
    // In the first row the quotes close after new, $'\n' holds the line feed, and a new pair opens
    // for line.prg. The second name would read as a row of its own if its TABs went out as they
    // are.
    EXPECT_EQ(quoted.out,
              "1\t0\t1\t-\t'new'$'\\n''line.prg'\n"
              "0\t1\t1\t0.000\t'1'$'\\t''0'$'\\t''1'$'\\t''-'$'\\t''forged.prg'\n"
              "1\t1\t2\t1.000\ttotal\n");
    EXPECT_EQ(quoted.err, "");
    EXPECT_EQ(quoted.status, 0);

    // -t: the table for any number of names, one included.
    for (const std::string table : {"-t", "--table"}) {
        // A single file gives its row and a total equal to it, so a script can read the table
        // alike for any number of names.
        const RunResult one_row = run(PRGTALLY_PROGRAM, {table, "a.prg"});
        EXPECT_EQ(one_row.out, "1\t2\t3\t0.500\ta.prg\n1\t2\t3\t0.500\ttotal\n");
        EXPECT_EQ(one_row.err, "");
        EXPECT_EQ(one_row.status, 0);
    }
    // The option is taken after the name as well. With -x the empty line has a field of its own,
    // the third, and leaves the divisor: 1/2 here against 1/3 above.
    const RunResult xbase_row = run(PRGTALLY_PROGRAM, {"-x", "c.prg", "-t"});
    EXPECT_EQ(xbase_row.out, "1\t2\t1\t4\t0.500\tc.prg\n1\t2\t1\t4\t0.500\ttotal\n");
    const RunResult missing_row = run(PRGTALLY_PROGRAM, {"-t", "missing.prg"});
    // The total is written even when no file could be read, with "-" because its divisor is zero.
    EXPECT_EQ(missing_row.out, "0\t0\t0\t-\ttotal\n");
    EXPECT_EQ(missing_row.err, "prgtally: missing.prg: No such file or directory\n");
    EXPECT_EQ(missing_row.status, 1);

    // One name keeps the report of old, byte for byte.
    const RunResult one = run(PRGTALLY_PROGRAM, {"a.prg"});
    // The counts are given with their padding to six places, since the whole report is compared.
    EXPECT_EQ(one.out, tally_report("     1", "     2", "     3", "0.500"));
    EXPECT_EQ(one.status, 0);
}

} // namespace
