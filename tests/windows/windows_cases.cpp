#include "windows_cases.h"

#include <tuple>

namespace {

const std::string SOURCE = "* a comment\r\n   STORE 1 TO x\r\n\t? x\r\n";
const std::string TRIMMED = "STORE 1 TO x\r\n? x\r\n";
const std::string SAME = "\r\nInput filename and output filename cannot be the same.\r\n";
const std::string DIVIDE = "errno=32  *Divide by Zero*\r\n";

std::string message(const std::string& text, const std::string& name) { return "\r\n" + text + " " + name + "\r\n"; }

// Printable lines of every length up to 99, CR LF ended, at least size bytes.
std::string printable_lines(size_t size) {
    std::string bytes;
    for (int line = 0; bytes.size() < size; ++line) {
        bytes += std::string(static_cast<size_t>(line % 100), static_cast<char>(' ' + line % 95)) + "\r\n";
    }
    return bytes;
}

// Five folders of 60 letters each, so that a name in the last is longer
// than the 260 units Windows used to allow.
std::vector<std::string> deep_folders() {
    std::vector<std::string> folders;
    std::string path;
    for (char letter = 'a'; letter < 'f'; ++letter) {
        path += (path.empty() ? "" : "/") + std::string(60, letter);
        folders.push_back(path);
    }
    return folders;
}

WindowsCase make(HostCase run) { return WindowsCase{std::move(run), {}, {}, "", "", {}, {}}; }

std::vector<WindowsCase> make_cases() {
    std::vector<WindowsCase> cases;
    const std::vector<CaseFile> in = {{"in.prg", SOURCE}};

    // Names as typed: quoted, with blanks, accented, beyond the basic plane,
    // longer than the classic limit; and shown as typed in messages.
    cases.push_back(make({"quoted_name_with_a_blank", "prgtrim", {"my file.prg", "my out.prg"},
                          {{"my file.prg", SOURCE}}, "", "", 0, {{"my out.prg", TRIMMED}}, {"my", "file.prg", "out.prg"}}));
    cases.push_back(make({"blank_in_a_message", "sevenbit", {"my missing.prg", "out.prg"}, {}, "",
                          message("Cannot open input file", "my missing.prg"), 1, {}, {"out.prg"}}));
    cases.push_back(make({"accented_names", "prgtrim", {"caf\xc3\xa9.prg", "r\xc3\xa9sum\xc3\xa9.prg"},
                          {{"caf\xc3\xa9.prg", SOURCE}}, "", "", 0, {{"r\xc3\xa9sum\xc3\xa9.prg", TRIMMED}}, {}}));
    cases.push_back(make({"accented_name_in_a_message", "prgtally", {"na\xc3\xafve.prg"}, {}, "",
                          message("Cannot open input file", "na\xc3\xafve.prg"), 1, {}, {}}));
    cases.push_back(make({"name_beyond_the_basic_plane", "sevenbit", {"\xf0\x9d\x84\x9e.prg", "\xe2\x82\xac.txt"},
                          {{"\xf0\x9d\x84\x9e.prg", "A\xc1\r\n"}}, "", "", 0, {{"\xe2\x82\xac.txt", "AA\r\n"}}, {}}));
    cases.push_back(make({"backslash_before_the_closing_quote", "sevenbit", {"my dir\\", "out.prg"}, {}, "",
                          message("Cannot open input file", "my dir\\"), 1, {}, {"out.prg"}}));
    cases.back().folders = {"my dir"};
    const std::string deep = deep_folders().back();
    cases.push_back(make({"names_beyond_the_classic_limit", "prgtrim", {deep + "/in.prg", deep + "/out.prg"},
                          {{deep + "/in.prg", SOURCE}}, "", "", 0, {{deep + "/out.prg", TRIMMED}}, {}}));
    cases.back().folders = deep_folders();
    const std::string long_name = std::string(3000, 'n') + ".prg";
    cases.push_back(make({"long_name_in_a_message", "sevenbit", {long_name, "out.prg"}, {}, "",
                          message("Cannot open input file", long_name), 1, {}, {"out.prg"}}));

    // One file under two spellings is refused like one name typed twice.
    for (const auto& [name, tool, input, output] :
         {std::tuple{"upper_case_spelling", "prgtrim", "IN.PRG", "in.prg"},
          std::tuple{"dot_folder_spelling", "sevenbit", ".\\in.prg", "in.prg"},
          std::tuple{"parent_folder_spelling", "prgtrim", "in.prg", "sub\\..\\In.Prg"},
          std::tuple{"hard_link", "sevenbit", "in.prg", "alias.prg"}}) {
        cases.push_back(make({name, tool, {input, output}, in, "", SAME, 1, in, {}}));
        cases.back().folders = {"sub"};
        cases.back().links = {{"in.prg", "alias.prg"}};
    }

    // Outputs: an existing longer file is cut, devices are written as they
    // are, folders are refused, and a full disk is reported.
    const std::string text = printable_lines(300000);
    cases.push_back(make({"existing_longer_output_cut", "sevenbit", {"in.txt", "out.txt"},
                          {{"in.txt", text}, {"out.txt", std::string(1000000, 'z')}}, "", "", 0, {{"out.txt", text}},
                          {}}));
    cases.push_back(make({"nul_as_output", "sevenbit", {"in.prg", "NUL"}, in, "", "", 0, in, {"NUL", "nul"}}));
    cases.push_back(make({"nul_as_input", "prgtrim", {"nul", "out.prg"}, {}, "", "", 0, {{"out.prg", ""}}, {"nul"}}));
    cases.push_back(make({"nul_as_tally_input", "prgtally", {"Nul"}, {}, "", DIVIDE, 2, {}, {}}));
    cases.push_back(make({"folder_as_input", "sevenbit", {"sub", "out.prg"}, {}, "",
                          message("Cannot open input file", "sub"), 1, {}, {"out.prg"}}));
    cases.back().folders = {"sub"};
    cases.push_back(make({"folder_as_output", "prgtrim", {"in.prg", "sub"}, in, "",
                          message("Cannot create output file", "sub"), 1, in, {}}));
    cases.back().folders = {"sub"};
    cases.push_back(make({"full_disk", "sevenbit", {"in.txt", "/dev/full"}, {{"in.txt", text}}, "",
                          message("Cannot write output file", "/dev/full"), 1, {}, {}}));
    cases.push_back(make({"standard_output_on_a_full_disk", "prgtally", {"in.prg"}, in, "", "", 1, {}, {}}));
    cases.back().error = "prgtally: cannot write standard output: There is not enough space on the disk\r\n";
    cases.back().output_path = "/dev/full";

    // The printer, where no printer is set up: the documented failure; and
    // nothing printed makes no job, so nothing fails.
    cases.push_back(make({"printer_without_a_printer", "sevenbit", {"in.prg", "PRN:"}, in, "",
                          message("Cannot write output file", "PRN:"), 1, in, {"PRN", "PRN:"}}));
    cases.push_back(make({"lst_without_a_printer", "prgtrim", {"in.prg", "lst:"}, in, "",
                          message("Cannot write output file", "lst:"), 1, in, {"lst", "lst:"}}));
    cases.push_back(make({"nothing_printed", "sevenbit", {"empty.prg", "prn:"}, {{"empty.prg", ""}}, "", "", 0, {}, {}}));

    // The console both ways in one run, and beyond the host's console blocks
    // (output that waits for no input to be delivered, and both ways).
    std::string shown;
    for (const char byte : text) shown += byte == '\n' ? "\r\n" : std::string(1, byte);
    cases.push_back(make({"console_output_beyond_its_blocks", "sevenbit", {"in.txt", "CON:"}, {{"in.txt", text}}, "",
                          shown, 0, {}, {}}));
    cases.push_back(make({"console_both_ways", "sevenbit", {"con:", "CON:"}, {}, "a\r\nb\xe9\x1a" "after", "a\r\r\nbi", 0,
                          {}, {"con", "CON"}}));
    std::string lines_in, lines_out;
    for (int line = 0; line < 20000; ++line) {
        lines_in += line % 3 == 0 ? "  * note\r\n" : "\t  x = " + std::to_string(line) + "\r\n";
        if (line % 3 != 0) lines_out += "x = " + std::to_string(line) + "\r\r\n";
    }
    cases.push_back(make({"console_beyond_its_blocks", "prgtrim", {"CON:", "con:"}, {}, lines_in + "\x1a", lines_out, 0,
                          {}, {}}));

    // Standard input and output taken raw with "-": no CR added, no end at
    // 0x1A, and every message on standard error.
    const std::string raw = "  a\r\n* b\r\n\tc\x1a" "d\n";
    cases.push_back(make({"raw_both_ways", "prgtrim", {"-", "-"}, {}, raw, "a\r\nc\x1a" "d\n", 0, {}, {"-"}}));
    cases.push_back(make({"raw_input", "sevenbit", {"-", "clean.txt"}, {}, "x\r\n\xe9\x1ay", "", 0,
                          {{"clean.txt", "x\r\ni.y"}}, {"-"}}));
    cases.push_back(make({"raw_output_keeps_messages_apart", "sevenbit", {"missing.prg", "-"}, {}, "", "", 1, {}, {"-"}}));
    cases.back().error = message("Cannot open input file", "missing.prg");
    cases.push_back(make({"tally_of_many_files", "prgtally", {"-", "a.prg", "b file.prg", "missing.prg"},
                          {{"a.prg", "* one\r\nx\r\ny\r\n"}, {"b file.prg", "*\n*\n"}}, "p\r\n* q\r\n",
                          "1\t1\t2\t1.000\t-\r\n1\t2\t3\t0.500\ta.prg\r\n2\t0\t2\t-\tb file.prg\r\n4\t3\t7\t1.333\ttotal\r\n", 1,
                          {}, {}}));
    cases.back().error = "prgtally: missing.prg: The system cannot find the file specified\r\n";

    // In place: each regular file replaced through a file beside it, which
    // is gone afterwards; a hard link keeps the old bytes, as a rename
    // leaves it; a read-only file stays read-only; anything else is passed
    // over with its reason.
    const std::string note = "  * note\r\n\tSTORE 1 TO x\r\n";
    cases.push_back(make({"in_place", "prgtrim",
                          {"-i", "a.prg", "sub", "missing.prg", "NUL", "-", "my file.prg", "ro.prg", "empty.prg", "con:"},
                          {{"a.prg", note}, {"my file.prg", "  y\n"}, {"ro.prg", "  RETURN\n"}, {"empty.prg", ""}}, "", "",
                          1,
                          {{"a.prg", "STORE 1 TO x\r\n"}, {"hard.prg", note}, {"my file.prg", "y\n"},
                           {"ro.prg", "RETURN\n"}, {"empty.prg", ""}},
                          {}}));
    cases.back().folders = {"sub"};
    cases.back().links = {{"a.prg", "hard.prg"}};
    cases.back().read_only = {"ro.prg"};
    cases.back().error = "prgtrim: sub: An operation is not supported on a directory\r\n"
                         "prgtrim: missing.prg: The system cannot find the file specified\r\n"
                         "prgtrim: NUL: Not a regular file\r\n"
                         "prgtrim: -: Not a regular file\r\n"
                         "prgtrim: con:: Not a regular file\r\n";
    cases.back().listing = {"a.prg", "empty.prg", "hard.prg", "my file.prg", "ro.prg", "sub"};
    cases.push_back(make({"in_place_accented_and_deep", "sevenbit", {"-i", "caf\xc3\xa9.prg", deep + "/in.prg"},
                          {{"caf\xc3\xa9.prg", "\xe9\r\n"}, {deep + "/in.prg", "\xc1\r"}}, "", "", 0,
                          {{"caf\xc3\xa9.prg", "i\r\n"}, {deep + "/in.prg", "A."}}, {}}));
    cases.back().folders = deep_folders();
    cases.back().listing = {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "caf\xc3\xa9.prg"};

    // Wildcards: the matches sorted by name, letters in either case alike,
    // hidden files (a leading dot, under Wine) left out; any number of
    // matches, made here in the reverse of their order.
    cases.push_back(make({"wildcard_sorted_by_name", "prgtally", {"*.prg"},
                          {{"b.prg", "x\n"}, {"C.PRG", "x\n"}, {"A.prg", "x\n"}, {".h.prg", "x\n"}, {"a2.prg", "x\n"}},
                          "",
                          "0\t1\t1\t0.000\tA.prg\r\n0\t1\t1\t0.000\ta2.prg\r\n0\t1\t1\t0.000\tb.prg\r\n"
                          "0\t1\t1\t0.000\tC.PRG\r\n0\t4\t4\t0.000\ttotal\r\n",
                          0, {}, {}}));
    for (const int count : {64, 65, 129}) {
        HostCase many{"wildcard_" + std::to_string(count) + "_matches", "prgtally", {"*.prg"}, {}, "", "", 0, {}, {}};
        for (int file = count - 1; file >= 0; --file) {
            const std::string name = "f" + std::to_string(1000 + file) + ".prg";
            many.files.push_back({name, "* a\n"});
            many.console.insert(0, "1\t0\t1\t-\t" + name + "\r\n");
        }
        many.console += std::to_string(count) + "\t0\t" + std::to_string(count) + "\t-\ttotal\r\n";
        cases.push_back(make(many));
    }
    // In place over more than one pass of the folder: every match converted.
    HostCase converted{"wildcard_in_place_over_passes", "sevenbit", {"-i", "sub\\*.txt"}, {}, "", "", 0, {}, {}};
    for (int file = 0; file < 70; ++file) {
        const std::string number = std::to_string(100 + file);
        std::string name = "sub/f";
        name += number;
        name += ".txt";
        std::string bytes = "\xe9";
        bytes += number;
        converted.files.push_back({name, bytes});
        bytes[0] = 'i';
        converted.results.push_back({name, bytes});
    }
    cases.push_back(make(converted));
    cases.back().folders = {"sub"};
    return cases;
}

} // namespace

const std::vector<WindowsCase>& windows_cases() {
    static const std::vector<WindowsCase> cases = make_cases();
    return cases;
}
