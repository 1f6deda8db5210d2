/*
 * Builds two tables of end-to-end cases: a row gives a tool's arguments, its files and standard
 * input, and the exact output, status and files the run must leave. Rows are filled by position in
 * the field order of HostCase, so {} holds the place of an empty list, and the error text at the
 * end may be left out. make_cases loops over the tools for what they share, then adds rows for
 * single tools; make_wildcard_cases covers patterns and option spellings. Expected bytes come from
 * fixtures.h, from literals or from helpers here, without running a tool. The two accessors at the
 * end build each table once and hand out references.
 */
#include "host_cases.h"

#include "fixtures.h"

#include <cstddef>

namespace {

// The bytes of a literal that may hold NUL bytes, without its terminating NUL.
template <std::size_t N>
std::string bytes_of(const char (&text)[N]) {
    // The length is passed because a string made from the bare pointer would stop at the first
    // NUL; N counts the terminating NUL, hence N - 1.
    return std::string(text, N - 1);
}

// The bytes rise from 0x00 to 0xFF, so LF follows 0x09 and CR is followed by 0x0E: the string
// holds no CR LF pair.
std::string every_byte() {
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    return bytes;
}

// What sevenbit makes of every_byte(): TAB and its high twin stay, the
// printable bytes and their high twins give the printable ones, and all
// else a period.
std::string every_byte_filtered() {
    std::string bytes;
    for (int value = 0; value < 256; ++value) {
        const int low = value & 0x7F;
        // CR and LF need no case of their own, as every_byte() holds no pair and a lone one
        // becomes a period. 0xC1 gives 0x41, 'A'; 0xFF gives 0x7F, which is not printable, so a
        // period.
        bytes.push_back(low == '\t' || (low >= 0x20 && low <= 0x7E) ? static_cast<char>(low) : '.');
    }
    return bytes;
}

// A CR LF pair across the edge of the first 128-byte buffer, with 0x1A and
// 0xFF in the middle and a lone CR at the very end.
std::string edges() {
    // CR lands at offset 127, the last of the first 128 bytes, and LF at 128. The 127 b's fill 129
    // to 255, which puts 0x1A at 256, at the start of another block.
    std::string bytes(127, '\xe1');
    bytes += "\r\n";
    bytes += std::string(127, 'b');
    bytes += "\x1a\xff\r";
    return bytes;
}

// 0xE1 without its high bit is 'a'. The three periods stand for 0x1A, 0xFF and the lone CR, so
// 0x1A in a file is filtered like other control bytes and does not end the input.
std::string edges_filtered() { return std::string(127, 'a') + "\r\n" + std::string(127, 'b') + "..."; }


std::vector<HostCase> make_cases() {
    const std::string same = "\r\nInput filename and output filename cannot be the same.\r\n";
    const std::string sample = CAFE_SOURCE;
    std::vector<HostCase> cases;
    // The element type is spelled out because the list holds character pointers; as a std::string,
    // tool can be joined to a suffix with +.
    for (const std::string tool : {"sevenbit", "prgtrim", "prgtally"}) {
        cases.push_back({tool + "_usage", tool, {}, {}, "", usage_screen(tool), 0, {}, {}});
        cases.push_back({tool + "_question", tool, {"?"}, {}, "", usage_screen(tool), 0, {}, {}});
        // The question mark at the start of the first argument decides, even with a readable input
        // and an output name given; out.prg must not appear.
        cases.push_back({tool + "_question_first", tool, {"?in.prg", "out.prg"}, {{"in.prg", sample}}, "",
                         usage_screen(tool), 0, {}, {"out.prg"}});
        cases.push_back({tool + "_banner", tool, {"#"}, {}, "", banner(tool), 0, {}, {}});
        cases.push_back({tool + "_banner_first", tool, {"#in.prg", "in.prg"}, {{"in.prg", sample}}, "", banner(tool), 0,
                         {{"in.prg", sample}}, {}});
        const std::vector<std::string> missing_names =
            tool == "prgtally" ? std::vector<std::string>{"missing.prg"} : std::vector<std::string>{"missing.prg", "out.prg"};
        // Both names are listed as absent: a failed open must create neither the output nor an
        // empty input file.
        cases.push_back({tool + "_missing_input", tool, missing_names, {}, "", "\r\nCannot open input file missing.prg\r\n",
                         1, {}, {"out.prg", "missing.prg"}});
        // prgtally has no output file, so the rows below, which need one or test its absence, are
        // for the two copying tools.
        if (tool == "prgtally") continue;
        cases.push_back({tool + "_missing_output_name", tool, {"in.prg"}, {{"in.prg", sample}}, "",
                         "\r\nMissing Output Filename\r\n", 1, {{"in.prg", sample}}, {}});
        // The input is listed again as a result to show that it was not emptied by opening it for
        // output.
        cases.push_back({tool + "_same_name", tool, {"in.prg", "in.prg"}, {{"in.prg", sample}}, "", same, 1,
                         {{"in.prg", sample}}, {}});
        cases.push_back({tool + "_cannot_create", tool, {"in.prg", "nodir/out.prg"}, {{"in.prg", sample}}, "",
                         "\r\nCannot create output file nodir/out.prg\r\n", 1, {{"in.prg", sample}}, {}});
        // The old output of 5000 bytes is far longer than the new one (17 bytes from sevenbit, 7
        // from prgtrim), so any z left over would fail the comparison.
        cases.push_back({tool + "_longer_output_cut", tool, {"in.prg", "out.prg"},
                         {{"in.prg", sample}, {"out.prg", std::string(5000, 'z')}}, "", "", 0,
                         {{"out.prg", cafe_result(tool)}},
                         {}});
        // Console input ends at 0x1A, so "after" must not reach the output. The literal is split
        // there because the hex escape would otherwise take in the "af" of "after".
        cases.push_back({tool + "_console_in", tool, {"con:", "out.prg"}, {}, "  a\r\n* b\r\n\x1a" "after\r\n", "", 0,
                         {{"out.prg", tool == "sevenbit" ? std::string("  a\r\n* b\r\n") : std::string("a\r\n")}}, {}});
        // The console writes each LF as CR LF, so a CR LF pair comes out as CR CR LF. sevenbit
        // turns the lone LF after b into a period before it gets there; prgtrim keeps it, and it
        // gains a CR.
        cases.push_back({tool + "_console_out", tool, {"in.prg", "CON:"}, {{"in.prg", "  a\r\nb\n"}}, "",
                         tool == "sevenbit" ? std::string("  a\r\r\nb.") : std::string("a\r\r\nb\r\n"), 0, {}, {}});
        cases.push_back({tool + "_empty", tool, {"in.prg", "out.prg"}, {{"in.prg", ""}}, "", "", 0, {{"out.prg", ""}}, {}});
    }

    cases.push_back({"sevenbit_every_byte", "sevenbit", {"in.bin", "out.txt"}, {{"in.bin", every_byte()}}, "", "", 0,
                     {{"out.txt", every_byte_filtered()}}, {}});
    cases.push_back({"sevenbit_buffer_edges", "sevenbit", {"in.bin", "out.txt"}, {{"in.bin", edges()}}, "", "", 0,
                     {{"out.txt", edges_filtered()}}, {}});
    // Pairs are looked for in the bytes as read: the first CR is lone, the second joins its LF,
    // and the next six bytes give six periods, since 0x8A and 0x8D do not count as LF and CR.
    cases.push_back({"sevenbit_pairs", "sevenbit", {"in.bin", "out.txt"}, {{"in.bin", "\r\r\n\n\n\r\x8a\x8d\nA\r\t"}}, "",
                     "", 0, {{"out.txt", ".\r\n......A.\t"}}, {}});
    // Each round is 258 bytes, so its contents shift by two against 128-byte blocks, over 10320
    // bytes in all. Joining filtered rounds is valid because a round starts with 0x00 and ends
    // with CR LF, so no new pair forms at a join.
    std::string large;
    for (int round = 0; round < 40; ++round) large += every_byte() + "\r\n";
    std::string large_filtered;
    for (int round = 0; round < 40; ++round) large_filtered += every_byte_filtered() + "\r\n";
    cases.push_back({"sevenbit_large", "sevenbit", {"in.bin", "out.txt"}, {{"in.bin", large}}, "", "", 0,
                     {{"out.txt", large_filtered}}, {}});

    cases.push_back({"prgtrim_program", "prgtrim", {"main.prg", "small.prg"}, {{"main.prg", TRIM_SOURCE}}, "", "", 0,
                     {{"small.prg", TRIM_RESULT}}, {}});
    // A NUL drops the rest of its line, the line end included: PQ is left without one and runs
    // into TU, and the third line, blanks up to its NUL, leaves nothing.
    cases.push_back({"prgtrim_nul", "prgtrim", {"nuls.prg", "out.prg"},
                     {{"nuls.prg", bytes_of("PQ\0RS\r\nTU\r\n  \0x\n")}}, "", "", 0, {{"out.prg", "PQTU\r\n"}}, {}});
    // Long lines must come through uncut, and a long comment must vanish whole, with none of its
    // z's taken for a new code line. The last line has no line end and must not gain one.
    cases.push_back({"prgtrim_long_lines", "prgtrim", {"long.prg", "out.prg"},
                     {{"long.prg", "  " + std::string(254, 'x') + "\n\t" + std::string(300, 'y') + "\n  *" +
                                       std::string(300, 'z') + "\n" + std::string(255, 'w')}},
                     "", "", 0, {{"out.prg", std::string(254, 'x') + "\n" + std::string(300, 'y') + "\n" + std::string(255, 'w')}},
                     {}});

    // -x on CR LF text: a continuation keeps the last of its blanks, a TEXT
    // body and a dump pass whole, and C text passes from the line it opens on.
    cases.push_back({"prgtrim_xbase", "prgtrim", {"-x", "in.prg", "out.prg"},
                     {{"in.prg", "x := 1 + ;\r\n\t  2\r\n  * gone\r\nTEXT\r\n  * kept\r\nENDTEXT ; ? 1\r\n"
                                 "#pragma BEGINDUMP\r\n   *p = 0; }\r\n#pragma ENDDUMP\r\n"
                                 "x := HB_INLINE() {\r\n  *p = 1; } + HB_INLINE() {\r\n   *p = 0; return 2; }\r\n"}},
                     "", "", 0,
                     {{"out.prg", "x := 1 + ;\r\n 2\r\n\r\nTEXT\r\n  * kept\r\nENDTEXT ; ? 1\r\n"
                                  "#pragma BEGINDUMP\r\n   *p = 0; }\r\n#pragma ENDDUMP\r\n"
                                  "x := HB_INLINE() {\r\n  *p = 1; } + HB_INLINE() {\r\n   *p = 0; return 2; }\r\n"}},
                     {}});
    cases.push_back({"prgtally_xbase", "prgtally", {"-x", "in.prg"},
                     {{"in.prg", "* old ;\r\n* more\r\n? 1\r\n\r\nNOTE see /* here\r\n? 2\r\n? 3\r\n"}}, "",
                     tally_report("     3", "     3", "     1", "     7", "1.000"), 0, {}, {}});

    // The whole output when there are no program lines to divide by; it replaces the report, and
    // the status is 2.
    const std::string divide = "errno=32  *Divide by Zero*\r\n";
    struct Tally {
        const char* name;
        int lines;
        int comments;
        std::string console;
    };
    // 1/16 is 0.0625 and 161/16 is 10.0625, both exact halves that must round up. 9894/77 is about
    // 128.49351, but the nearest float is about 128.49350 and just under the half, so 128.493 is
    // expected where double would give 128.494.
    for (const Tally& tally : {Tally{"ten", 10, 3, tally_report("     3", "     7", "    10", "0.429")},
                               Tally{"sixteenth", 17, 1, tally_report("     1", "    16", "    17", "0.063")},
                               Tally{"no_comments", 3, 0, tally_report("     0", "     3", "     3", "0.000")},
                               Tally{"single_precision", 9894 + 77, 9894, tally_report("  9894", "    77", "  9971", "128.493")},
                               Tally{"half_above_ten", 161 + 16, 161, tally_report("   161", "    16", "   177", "10.063")},
                               Tally{"all_comments", 3, 3, divide}}) {
        cases.push_back({std::string("prgtally_") + tally.name, "prgtally", {"in.prg"},
                         {{"in.prg", program(tally.lines, tally.comments)}}, "", tally.console,
                         tally.console == divide ? 2 : 0, {}, {}});
    }
    cases.push_back({"prgtally_empty", "prgtally", {"in.prg"}, {{"in.prg", ""}}, "", divide, 2, {}, {}});
    // Blanks and tabs may stand before the star, but a form feed, CR, 0x1A, NUL or 0x80 makes a
    // program line. The line of two blanks counts as one too, and the last star, having no line
    // end, is not counted: 1 + 7 = 8.
    cases.push_back({"prgtally_first_non_blank", "prgtally", {"in.prg"},
                     {{"in.prg", bytes_of(" \t*a\r\nx*y\r\n\x0c*\r\n\r*\n\x1a*\n\0*\n\x80*\n  \n*")}}, "",
                     tally_report("     1", "     7", "     8", "0.143"), 0, {}, {}});
    cases.push_back({"prgtally_console", "prgtally", {"CON:"}, {}, "* a\r\nb\r\n\x1a" "c\r\n",
                     tally_report("     1", "     1", "     2", "1.000"), 0, {}, {}});
    // The printer as input reads as empty, so the outcome is that of an empty file.
    cases.push_back({"prgtally_printer", "prgtally", {"prn:"}, {}, "", divide, 2, {}, {}});
    return cases;
}

// The blank line in two counts as a program line without -x, giving 1 to 3. The total's ratio
// comes from the summed counts, 2 / 5 = 0.400, not from averaging the rows.
std::vector<HostCase> make_wildcard_cases() {
    const std::string one = "* one\r\nx\r\ny\r\n";
    const std::string two = "p\nq\n\n* r\n";
    // Upper-case names, as DOS gives every match whatever was typed.
    const std::vector<CaseFile> programs = {{"A.PRG", one}, {"B.PRG", two}, {"c.txt", "* not a program\n"},
                                            {"d.prg/keep.txt", "a folder is no match"}};
    const std::string table = "1\t2\t3\t0.500\tA.PRG\r\n1\t3\t4\t0.333\tB.PRG\r\n2\t5\t7\t0.400\ttotal\r\n";
    std::vector<HostCase> cases;
    // A pattern is the names a shell would have given: one match is the
    // report of old, two or more the table; none is one message.
    cases.push_back({"wildcard_tally_one_match", "prgtally", {"a*.prg"}, programs, "",
                     tally_report("     1", "     2", "     3", "0.500"), 0, {}, {}});
    // The pattern matches whatever the case of the letters, and the folder d.prg must be left out
    // although its name fits.
    cases.push_back({"wildcard_tally_table", "prgtally", {"*.prg"}, programs, "", table, 0, {}, {}});
    cases.push_back({"wildcard_tally_in_a_folder", "prgtally", {"sub/?.prg"}, {{"sub/A.PRG", one}, {"sub/B.PRG", two}}, "",
                     "1\t2\t3\t0.500\tsub/A.PRG\r\n1\t3\t4\t0.333\tsub/B.PRG\r\n2\t5\t7\t0.400\ttotal\r\n", 0, {},
                     {}});
    cases.push_back({"wildcard_tally_no_match", "prgtally", {"*.prg"}, {{"c.txt", one}}, "", "", 1, {}, {},
                     "prgtally: *.prg: no such file\r\n"});
    // A pattern without a match sets status 1 but does not stop the other names. a.prg is printed
    // as typed, not as A.PRG, and -T after the names still asks for the table, which one counted
    // file would not get by itself.
    cases.push_back({"wildcard_tally_no_match_among_names", "prgtally", {"a.prg", "x*.prg", "-T"}, programs, "",
                     "1\t2\t3\t0.500\ta.prg\r\n1\t2\t3\t0.500\ttotal\r\n", 1, {}, {},
                     "prgtally: x*.prg: no such file\r\n"});
    // In place, every match; the two names of the original forms are never
    // expanded, and no file is made with a wildcard in its name.
    cases.push_back({"wildcard_in_place", "sevenbit", {"-I", "*.prg"}, {{"a.prg", "\xe9\r\n"}, {"b.prg", "\xc1\r"}, {"c.txt", "\xe9"}},
                     "", "", 0, {{"a.prg", "i\r\n"}, {"b.prg", "A."}, {"c.txt", "\xe9"}}, {}});
    cases.push_back({"wildcard_in_place_no_match", "prgtrim", {"-i", "*.prg", "c.txt"}, {{"c.txt", "  x\r\n"}}, "", "", 1,
                     {{"c.txt", "x\r\n"}}, {}, "prgtrim: *.prg: no such file\r\n"});
    // c.txt fits the pattern, so expanding it would give the same-name message instead of this
    // one.
    cases.push_back({"wildcard_output_name", "sevenbit", {"c.txt", "*.txt"}, {{"c.txt", "x"}}, "",
                     "\r\nCannot create output file *.txt\r\n", 1, {{"c.txt", "x"}}, {"*.txt"}});
    cases.push_back({"wildcard_output_question", "prgtrim", {"c.txt", "o?t.txt"}, {{"c.txt", "x"}}, "",
                     "\r\nCannot create output file o?t.txt\r\n", 1, {{"c.txt", "x"}}, {"o?t.txt"}});
    cases.push_back({"wildcard_input_name", "sevenbit", {"*.txt", "out.txt"}, {{"c.txt", "x"}}, "",
                     "\r\nCannot open input file *.txt\r\n", 1, {{"c.txt", "x"}}, {"out.txt"}});
    // The switches of the system: /? anywhere, letters in either case.
    cases.push_back({"slash_question_help", "prgtally", {"a.prg", "/?"}, {}, "",
                     help_usage("prgtally", "\r\n") +
                         console_lines({"Options:", "  FILE FILE...  one line for each FILE, then their total",
                                        "  -t, --table   that table for one FILE too",
                                        "  -x, --xbase   count the comment forms of xBase programs",
                                        "  -             as a name: standard input or output, byte for byte",
                                        "  --            ends the options: every argument after it is a name",
                                        "  --help, /?    this screen", "  --version     the version and the licence",
                                        "Option letters may be typed in either case.",
                                        "A FILE may hold the wildcards * and ?."}),
                     0, {}, {}});
    // Without the option the star line inside TEXT would be dropped as a comment, so the output
    // shows that -X was taken as -x.
    cases.push_back({"upper_case_option", "prgtrim", {"-X", "in.prg", "out.prg"}, {{"in.prg", "  TEXT\n  * kept\nENDTEXT\n"}},
                     "", "", 0, {{"out.prg", "TEXT\n  * kept\nENDTEXT\n"}}, {}});
    // PRGTOOLS_VERSION is joined to the text before it by the compiler, so it must be defined as a
    // string literal.
    cases.push_back({"version_lines", "sevenbit", {"--version"}, {}, "",
                     console_lines({"sevenbit (prgtools) " PRGTOOLS_VERSION, "Copyright (C) 2026 The prgtools authors",
                                    "License MIT: <https://opensource.org/licenses/MIT>.",
                                    "This is free software: you are free to change and redistribute it.",
                                    "There is NO WARRANTY, to the extent permitted by law."}),
                     0, {}, {}});
    cases.push_back({"unknown_option_line", "sevenbit", {"-q", "c.txt"}, {{"c.txt", "x"}}, "", "", 1, {}, {},
                     "sevenbit: unknown option -q (sevenbit --help lists the options)\r\n"});
    return cases;
}

} // namespace

const std::vector<HostCase>& wildcard_host_cases() {
    static const std::vector<HostCase> cases = make_wildcard_cases();
    return cases;
}

// The table is built on the first call, which must come after the strings of fixtures.h are
// initialised, as the rows copy them. The reference stays valid until the program's statics are
// destroyed.
const std::vector<HostCase>& host_cases() {
    static const std::vector<HostCase> cases = make_cases();
    return cases;
}
