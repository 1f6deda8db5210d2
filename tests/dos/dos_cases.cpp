#include "dos_cases.h"

#include "fixtures.h"
#include "host_cases.h"

#include <cctype>
#include <string>

namespace {

constexpr int RECORD_MODE = 110;
constexpr int VERSION_2 = 211;
constexpr int VERSION_2_0 = 200;

const std::string SAME = "\r\nInput filename and output filename cannot be the same.\r\n";
// sevenbit makes "A\tb.\r\n" of it: 0x8A is no LF, so it becomes a period.
const std::string SMALL = "A\tb\x8a\r\n";
const std::string SMALL_FILTERED = "A\tb.\r\n";

std::string marks(std::size_t count) { return std::string(count, '\x1a'); }

std::string upper_name(std::string name) {
    for (char& letter : name) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return name;
}

DosCase sevenbit(std::string name, std::string tail, std::vector<CaseFile> files, std::string console, int status,
                 std::vector<CaseFile> results, std::vector<std::string> absent = {}) {
    DosCase dos_case;
    dos_case.name = std::move(name);
    dos_case.program = "SEVENBIT.COM";
    dos_case.tail = std::move(tail);
    dos_case.files = std::move(files);
    dos_case.console = std::move(console);
    dos_case.status = status;
    dos_case.results = std::move(results);
    dos_case.absent = std::move(absent);
    return dos_case;
}

DosCase in_version(int version, DosCase dos_case) {
    dos_case.version = version;
    return dos_case;
}

// Typed at the prompt, as a tail of any length can only be.
void add_tail_cases(std::vector<DosCase>& all) {
    std::vector<DosCase> cases;
    // Runs of spaces and TABs are one blank; trailing ones never reach the
    // program, the shell drops them.
    cases.push_back(sevenbit("tail_blanks", " \t  in.prg\t \t out.prg", {{"in.prg", SMALL}}, "", 0,
                             {{"out.prg", SMALL_FILTERED}}));
    DosCase missing = sevenbit("tail_blanks_only_after", "\t in.prg \t\t", {{"in.prg", SMALL}},
                               "\r\nMissing Output Filename\r\n", 1, {{"in.prg", SMALL}});
    missing.program = "PRGTRIM.COM";
    cases.push_back(missing);
    // A quotation mark is an ordinary character, and a quoted blank still splits.
    cases.push_back(sevenbit("tail_quotes_kept", " \"in.prg\" out.prg", {{"in.prg", SMALL}},
                             "\r\nCannot open input file \"in.prg\"\r\n", 1, {}, {"out.prg"}));
    cases.push_back(sevenbit("tail_quoted_blank", " \"a b\"", {}, "\r\nCannot open input file \"a\r\n", 1, {}));
    // Only 126 characters of a tail count: the second name fits, loses its
    // last letter, or is gone.
    const std::string first = " in.prg";
    const std::string second = " out.prg";
    const std::size_t fill = 126 - first.size() - second.size();
    cases.push_back(sevenbit("tail_126", first + std::string(fill, ' ') + second, {{"in.prg", SMALL}}, "", 0,
                             {{"out.prg", SMALL_FILTERED}}, {"out.pr"}));
    cases.push_back(sevenbit("tail_127", first + std::string(fill + 1, ' ') + second, {{"in.prg", SMALL}}, "", 0,
                             {{"out.pr", SMALL_FILTERED}}, {"out.prg"}));
    cases.push_back(sevenbit("tail_190", first + std::string(fill + 64, ' ') + second, {{"in.prg", SMALL}},
                             "\r\nMissing Output Filename\r\n", 1, {}, {"out.prg", "out.pr"}));
    DosCase long_name = sevenbit("tail_long_name", " " + std::string(140, 'n'), {},
                                 "\r\nCannot open input file " + std::string(125, 'n') + "\r\n", 1, {});
    long_name.program = "PRGTALLY.COM";
    cases.push_back(long_name);
    for (DosCase& dos_case : cases) {
        dos_case.typed = true;
        all.push_back(std::move(dos_case));
    }
}

void add_handle_mode_cases(std::vector<DosCase>& cases) {
    // One file under two spellings is refused before anything is written,
    // with the system's full name (3.0 and later) and with the one the
    // program builds itself (2.x).
    struct Spelling {
        const char* name;
        const char* input;
        const char* output;
    };
    for (const int version : {0, VERSION_2_0}) {
        for (const Spelling& spelling :
             {Spelling{"upper", "a.prg", "A.PRG"}, Spelling{"dot", "a.prg", ".\\a.prg"}, Spelling{"slash", "a.prg", "./a.prg"},
              Spelling{"drive", "a.prg", "c:a.prg"}, Spelling{"root", "a.prg", "C:\\{FOLDER}\\A.PRG"},
              Spelling{"parent", "a.prg", "..\\{FOLDER}\\sub\\..\\A.Prg"}, Spelling{"trailing_dot", "a", "a."},
              Spelling{"cut_to_8_3", "longname.prg", "longnamexyz.prgs"}}) {
            const std::string name = std::string(version == 0 ? "" : "version2_") + "same_file_" + spelling.name;
            const std::string tail = std::string(" ") + spelling.input + " " + spelling.output;
            DosCase same = sevenbit(name, tail, {{spelling.input, "caf\xe9\r\n"}, {"sub/keep.txt", "k"}}, SAME, 1,
                                    {{spelling.input, "caf\xe9\r\n"}});
            cases.push_back(in_version(version, std::move(same)));
        }
    }
    // A name with a wildcard is never taken as a pattern, nor made.
    cases.push_back(sevenbit("wildcard_output", " in.prg o*.prg", {{"in.prg", SMALL}}, "\r\nCannot create output file o*.prg\r\n", 1,
                             {{"in.prg", SMALL}}, {"o*.prg"}));
    cases.push_back(in_version(VERSION_2, sevenbit("version2_copy", " in.prg out.prg",
                                                   {{"in.prg", SMALL}, {"out.prg", std::string(300, 'z')}}, "", 0,
                                                   {{"out.prg", SMALL_FILTERED}})));
    // Devices are written and never cut. (DOSBox's null device reads as
    // endless zero bytes, so it is no input here.)
    cases.push_back(sevenbit("printer_output", " in.prg lst:", {{"in.prg", SMALL}}, "", 0, {{"in.prg", SMALL}}));
    cases.push_back(sevenbit("null_device_output", " in.prg NUL", {{"in.prg", SMALL}}, "", 0, {{"in.prg", SMALL}}, {"nul"}));
    cases.push_back(sevenbit("null_device_output_with_extension", " in.prg nul.txt", {{"in.prg", SMALL}}, "", 0,
                             {{"in.prg", SMALL}}, {"nul.txt"}));
    // A folder is no file, to read or to write.
    DosCase folder_input = sevenbit("folder_input", " sub", {{"sub/keep.txt", "k"}}, "\r\nCannot open input file sub\r\n", 1, {});
    folder_input.program = "PRGTALLY.COM";
    cases.push_back(folder_input);
    cases.push_back(sevenbit("folder_output", " in.prg sub", {{"in.prg", SMALL}, {"sub/keep.txt", "k"}},
                             "\r\nCannot create output file sub\r\n", 1, {}));
    // Standard input and output taken raw: no end at 0x1A, no CR before LF.
    DosCase raw_input = sevenbit("raw_input", " - out.prg", {}, "", 0, {{"out.prg", "a.b\r\n"}});
    raw_input.standard_input = "a\x1a" "b\r\n";
    cases.push_back(raw_input);
    cases.push_back(sevenbit("raw_output", " in.prg -", {{"in.prg", SMALL}}, SMALL_FILTERED, 0, {}));
    // A disk that fills up while the output is written.
    std::string big;
    for (int line = 0; line < 100; ++line) big += "a line of forty bytes, with its CR LF\r\n";
    cases.push_back(sevenbit("full_disk", std::string(" big.txt ") + HANDLE_MODE_FLOPPY + ":OUT.TXT", {{"big.txt", big}},
                             std::string("\r\nCannot write output file ") + HANDLE_MODE_FLOPPY + ":OUT.TXT\r\n", 1, {}));
}

void add_record_mode_cases(std::vector<DosCase>& cases) {
    auto record = [&cases](DosCase dos_case) { cases.push_back(in_version(RECORD_MODE, std::move(dos_case))); };
    // A created file is whole records, its last one filled out with 0x1A.
    record(sevenbit("record_created", " in.txt out.txt", {{"in.txt", std::string(199, 'x') + "\xe1"}}, "", 0,
                    {{"out.txt", std::string(199, 'x') + "a" + marks(56)}}));
    record(sevenbit("record_whole_records", " in.txt out.txt", {{"in.txt", std::string(256, 'y')}}, "", 0,
                    {{"out.txt", std::string(256, 'y')}}));
    // 0x1A at the end of a last record is no data when the file is whole
    // records; in a shorter last record it is (and sevenbit makes it a period).
    record(sevenbit("record_end_marks_dropped", " in.txt out.txt", {{"in.txt", std::string(250, 'q') + marks(6)}}, "", 0,
                    {{"out.txt", std::string(250, 'q') + marks(6)}}));
    record(sevenbit("record_end_marks_as_data", " in.txt out.txt", {{"in.txt", std::string(198, 'q') + marks(2)}}, "", 0,
                    {{"out.txt", std::string(198, 'q') + ".." + marks(56)}}));
    // An existing longer output is cut to the records of the new output.
    DosCase cut = sevenbit("record_longer_output_cut", " in.prg out.prg",
                           {{"in.prg", "  x = 1\r\n"}, {"out.prg", std::string(5000, 'z')}}, "", 0,
                           {{"out.prg", "x = 1\r\n" + marks(121)}});
    cut.program = "PRGTRIM.COM";
    record(cut);
    // MS-DOS 1.x has no exit status: every run ends with 0.
    record(sevenbit("record_same_file_upper", " in.prg IN.PRG", {{"in.prg", SMALL}}, SAME, 0, {{"in.prg", SMALL}}));
    record(sevenbit("record_same_file_drive", " in.prg c:in.prg", {{"in.prg", SMALL}}, SAME, 0, {{"in.prg", SMALL}}));
    record(sevenbit("record_missing_input", " missing.prg out.prg", {}, "\r\nCannot open input file missing.prg\r\n", 0, {},
                    {"out.prg"}));
    // Names are 8.3, with an optional drive and no folders.
    struct Refused {
        const char* name;
        const char* output;
    };
    for (const Refused& refused : {Refused{"record_name_too_long", "longername.prg"}, Refused{"record_extension_too_long", "out.text"},
                                   Refused{"record_name_in_folder", "nodir/out.prg"}, Refused{"record_name_wildcard", "o*.prg"}}) {
        record(sevenbit(refused.name, std::string(" in.prg ") + refused.output, {{"in.prg", SMALL}},
                        std::string("\r\nCannot create output file ") + refused.output + "\r\n", 0, {}, {refused.output}));
    }
    record(sevenbit("record_drive_name", " in.prg c:out.prg", {{"in.prg", SMALL}}, "", 0,
                    {{"out.prg", SMALL_FILTERED + marks(122)}}));
    record(sevenbit("record_console_output", " in.prg CON:", {{"in.prg", "  a\r\nb\n"}}, "  a\r\r\nb.", 0, {}));
    DosCase console = sevenbit("record_console_input", " CON:", {}, tally_report("     1", "     1", "     2", "1.000"), 0, {});
    console.program = "PRGTALLY.COM";
    console.standard_input = "* a\r\nb\r\n\x1a" "c\r\n";
    record(console);
    // Many blocks of 128 records, and the ratio in single precision.
    std::string program;
    for (int line = 0; line < 9894; ++line) program += "  * note\r\n";
    for (int line = 0; line < 77; ++line) program += "\tSTORE 1 TO x\r\n";
    DosCase tally = sevenbit("record_tally", " in.prg", {{"in.prg", program}},
                             tally_report("  9894", "    77", "  9971", "128.493"), 0, {});
    tally.program = "PRGTALLY.COM";
    record(tally);
    std::string big;
    for (int line = 0; line < 100; ++line) big += "a line of forty bytes, with its CR LF\r\n";
    record(sevenbit("record_full_disk", std::string(" big.txt ") + RECORD_MODE_FLOPPY + ":OUT.TXT", {{"big.txt", big}},
                    std::string("\r\nCannot write output file ") + RECORD_MODE_FLOPPY + ":OUT.TXT\r\n", 0, {}));
}

// The command line beyond the original forms, as on every host: options,
// conversion in place and many names, with their messages on standard
// error, each line ended by CR LF as on the DOS console.
void add_command_line_cases(std::vector<DosCase>& cases) {
    auto run = [](const char* program, std::string name, std::string tail, std::vector<CaseFile> files, std::string console,
                  int status, std::vector<CaseFile> results, std::vector<std::string> absent = {}, std::string errors = "") {
        DosCase dos_case = sevenbit(std::move(name), std::move(tail), std::move(files), std::move(console), status,
                                    std::move(results), std::move(absent));
        dos_case.program = program;
        dos_case.errors = std::move(errors);
        return dos_case;
    };
    const std::vector<std::string> leftovers = {"prgt0000.new", "prgt0000.old", "prgt0001.new", "prgt0001.old",
                                                "sub/prgt0000.new", "sub/prgt0000.old"};
    // In place: the new content takes the name, and nothing else is left.
    cases.push_back(run("SEVENBIT.COM", "in_place_two_files", " -i a.txt b.txt", {{"a.txt", SMALL}, {"b.txt", "\xe9\r\n"}},
                        "", 0, {{"a.txt", SMALL_FILTERED}, {"b.txt", "i\r\n"}}, leftovers));
    cases.push_back(run("PRGTRIM.COM", "in_place_in_a_folder", " -i sub\\a.prg", {{"sub/a.prg", "  * note\r\n\tSTORE 1 TO x\r\n"}},
                        "", 0, {{"sub/a.prg", "STORE 1 TO x\r\n"}}, leftovers));
    // The replacement is made beside the file, so on its drive: DOS cannot
    // rename from one drive to another.
    cases.push_back(run("SEVENBIT.COM", "in_place_on_another_drive", std::string(" -i ") + SECOND_DRIVE + ":\\{FOLDER}\\a.txt",
                        {{"a.txt", SMALL}}, "", 0, {{"a.txt", SMALL_FILTERED}}, leftovers));
    // Devices and missing files are refused one by one; the others are done.
    cases.push_back(run("SEVENBIT.COM", "in_place_devices_and_missing", " -i NUL con: missing.txt a.txt sub", {{"a.txt", SMALL},
                        {"sub/keep.txt", "k"}}, "", 1, {{"a.txt", SMALL_FILTERED}, {"sub/keep.txt", "k"}}, leftovers,
                        "sevenbit: NUL: Not a regular file\r\nsevenbit: con:: Not a regular file\r\n"
                        "sevenbit: missing.txt: File not found\r\nsevenbit: sub: Is a folder\r\n"));
    // Ctrl-C at each step of a conversion in place, and a drive error at
    // the steps that can fail: the original is there, whole, and nothing
    // else is left. Before the second rename the original is aside; after
    // it, the new content stays and the old file goes.
    struct Interruption {
        const char* name;
        const char* fault;
        bool converted;
        const char* errors;
    };
    for (const Interruption& step :
         {Interruption{"break_writing", "B40.1", false, ""}, Interruption{"break_first_rename", "B56.1", false, ""},
          Interruption{"break_second_rename", "B56.2", false, ""}, Interruption{"break_deleting_old", "B41.1", true, ""},
          Interruption{"drive_error_writing", "C40.1", false, "sevenbit: a.txt: Drive not ready\r\n"},
          Interruption{"drive_error_first_rename", "C56.1", false, "sevenbit: a.txt: Drive not ready\r\n"},
          Interruption{"drive_error_second_rename", "C56.2", false, "sevenbit: a.txt: Drive not ready\r\n"}}) {
        DosCase interrupted = run("SEVENBIT.COM", std::string("in_place_") + step.name, " -i a.txt", {{"a.txt", SMALL}}, "", 1,
                                  {{"a.txt", step.converted ? SMALL_FILTERED : SMALL}}, leftovers, step.errors);
        interrupted.fault = step.fault;
        cases.push_back(interrupted);
    }
    DosCase unreadable = run("PRGTRIM.COM", "drive_error_reading", " in.prg out.prg", {{"in.prg", "x\r\n"}},
                             "\r\nCannot read input file in.prg\r\n", 1, {{"in.prg", "x\r\n"}});
    unreadable.fault = "C3F.1";
    cases.push_back(unreadable);
    // MS-DOS 1 cannot rename within a folder: the file stays as it was.
    cases.push_back(in_version(RECORD_MODE, run("SEVENBIT.COM", "record_in_place_refused", " -i a.txt", {{"a.txt", SMALL}},
                                                "sevenbit: a.txt: Replacing a file in place needs MS-DOS 2.0 or later\r\n", 0,
                                                {{"a.txt", SMALL}}, leftovers)));
    // Every match of a pattern is found first, in room for 157 names of
    // eight letters and three; beyond, the pattern is refused.
    for (const int count : {157, 158}) {
        // Built with += alone: GCC 12 warns falsely of a chain of + that starts with a temporary.
        std::string case_name = "wildcard_";
        case_name += std::to_string(count);
        case_name += "_long_names";
        DosCase many = run("PRGTALLY.COM", case_name, " *.prg", {}, "", count > 157 ? 1 : 0, {}, {},
                           count > 157 ? "prgtally: *.prg: Too many files match\r\n" : "");
        for (int file = 0; file < count; ++file) {
            std::string name = "f";
            name += std::to_string(1000000 + file);
            name += ".prg";
            many.files.push_back({name, "x\n"});
            if (count > 157) continue;
            many.console += "0\t1\t1\t0.000\t";
            many.console += upper_name(name);
            many.console += "\r\n";
        }
        if (count <= 157) many.console += "0\t157\t157\t0.000\ttotal\r\n";
        cases.push_back(many);
    }
    // Nor has it the search for the files a pattern names.
    cases.push_back(in_version(RECORD_MODE, run("PRGTALLY.COM", "record_wildcard_refused", " *.prg", {{"a.prg", "x\r\n"}},
                                                "prgtally: *.prg: Wildcards need MS-DOS 2.0 or later\r\n", 0, {})));
    // The xBase rules, the largest code of the programs, run in 16 bits as natively.
    cases.push_back(run("PRGTRIM.COM", "xbase_trim", " -x in.prg out.prg",
                        {{"in.prg", "  TEXT\n    * printed\n      as it stands\n  ENDTEXT ;\n  ? 1\n"}}, "", 0,
                        {{"out.prg", "TEXT\n    * printed\n      as it stands\nENDTEXT ;\n ? 1\n"}}));
    cases.push_back(run("PRGTRIM.COM", "xbase_trim_licence", " --xbase in.prg out.prg",
                        {{"in.prg", "/*\r\n * Licence\r\n */\r\n#include \"inkey.ch\"\r\n"}}, "", 0,
                        {{"out.prg", "/*\r\n\r\n*/\r\n#include \"inkey.ch\"\r\n"}}));
    cases.push_back(run("PRGTALLY.COM", "xbase_tally", " -x in.prg", {{"in.prg", "/* a */ /* b */\n/* c */ x\n/* d\n\n e */ y\n"}},
                        tally_report("     2", "     2", "     1", "     5", "1.000"), 0, {}));
    // Many names: one line each, and a
    // name that cannot be read fails the run after the others are counted.
    cases.push_back(run("PRGTALLY.COM", "tally_many_files", " a.prg missing.prg c.prg",
                        {{"a.prg", "* one\r\nx\r\ny\r\n"}, {"c.prg", "p\nq\n\n* r\n"}},
                        "1\t2\t3\t0.500\ta.prg\r\n1\t3\t4\t0.333\tc.prg\r\n2\t5\t7\t0.400\ttotal\r\n", 1, {}, {},
                        "prgtally: missing.prg: File not found\r\n"));
    cases.push_back(run("PRGTALLY.COM", "xbase_tally_many_files", " -x in.prg b.prg", {{"in.prg", "// a\n\n"}, {"b.prg", "x\n\n// c\n"}},
                        "1\t0\t1\t2\t-\tin.prg\r\n1\t1\t1\t3\t1.000\tb.prg\r\n2\t1\t2\t5\t2.000\ttotal\r\n", 0, {}));
    // --help, --version and refused options.
    // --help; --version is in the shared table.
    cases.push_back(run("SEVENBIT.COM", "help", " --help", {}, help_usage("sevenbit", "\r\n") +
                        "Options:\r\n  -i FILE...    convert each FILE in place\r\n"
                        "  -             as a name: standard input or output, byte for byte\r\n"
                        "  --            ends the options: every argument after it is a name\r\n"
                        "  --help, /?    this screen\r\n  --version     the version and the licence\r\n"
                        "Option letters may be typed in either case.\r\n"
                        "With -i, a FILE may hold the wildcards * and ?.\r\n", 0, {}));
    cases.push_back(run("PRGTRIM.COM", "unknown_option", " in.prg --help-me out.prg", {{"in.prg", "x\r\n"}}, "", 1,
                        {{"in.prg", "x\r\n"}}, {"out.prg"},
                        "prgtrim: unknown option --help-me (prgtrim --help lists the options)\r\n"));
    cases.push_back(run("PRGTRIM.COM", "end_of_options", " -- #draft.prg -out.prg", {{"#draft.prg", "  * note\n  x\n"}}, "", 0,
                        {{"-out.prg", "x\n"}}));
}

} // namespace

std::vector<DosCase> dos_only_cases() {
    std::vector<DosCase> cases;
    add_tail_cases(cases);
    add_handle_mode_cases(cases);
    add_record_mode_cases(cases);
    add_command_line_cases(cases);
    return cases;
}

std::vector<DosCase> memory_cases(std::uint32_t needed_paragraphs) {
    // RUNCASE leaves its argument's paragraphs free; DOSBox 0.74 takes 7 of
    // them for the copy of the environment and the blocks' headers before
    // the program gets the rest, so these are the two block sizes on
    // either side of the check's edge.
    constexpr std::uint32_t ENVIRONMENT = 7;
    const std::string program = "* a\r\nb\r\n";
    std::vector<DosCase> cases;
    for (const bool enough : {false, true}) {
        DosCase dos_case;
        dos_case.name = enough ? "memory_just_enough" : "memory_one_paragraph_short";
        dos_case.program = "PRGTALLY.COM";
        dos_case.tail = " in.prg";
        dos_case.free_paragraphs = needed_paragraphs + ENVIRONMENT - (enough ? 0 : 1);
        dos_case.files = {{"in.prg", program}};
        dos_case.console = enough ? tally_report("     1", "     1", "     2", "1.000") : "not enough memory\r\n";
        dos_case.status = enough ? 0 : 2;
        cases.push_back(dos_case);
    }
    return cases;
}

std::vector<FloppyCase> floppy_cases() {
    const std::string original = "caf\xe9\r\n";
    const std::string converted = "cafi\r\n";
    std::string long_original;
    for (int line = 0; line < 100; ++line) long_original += "caf\xe9 au lait, et un peu plus de texte\r\n";
    auto in_place = [](std::string name, std::string tail, int status, std::string errors) {
        DosCase run;
        run.name = std::move(name);
        run.program = "SEVENBIT.COM";
        run.tail = std::move(tail);
        run.status = status;
        run.errors = std::move(errors);
        return run;
    };
    std::vector<FloppyCase> cases;
    // The second file's replacement finds the disk full: it is removed and
    // the file is kept as it was; the files before and after it are done.
    cases.push_back({in_place("floppy_full_disk", " -i A:\\A.TXT A:\\B.TXT A:\\C.TXT", 1, "sevenbit: A:\\B.TXT: Disk full\r\n"),
                     {{"A.TXT", original}, {"B.TXT", long_original}, {"C.TXT", original}}, 2, -1,
                     {{"a.txt", converted}, {"b.txt", long_original}, {"c.txt", converted}}});
    // No root entry is free for the replacement (DOSBox gives "File not
    // found" for that, MS-DOS "Access denied").
    cases.push_back({in_place("floppy_root_full", " -i A:\\A.TXT", 1, "sevenbit: A:\\A.TXT: File not found\r\n"),
                     {{"A.TXT", original}}, 8, 0, {{"a.txt", original}}});
    // Names of other files are never taken over.
    cases.push_back({in_place("floppy_names_taken", " -i A:\\A.TXT", 0, ""),
                     {{"A.TXT", original}, {"PRGT0000.NEW", "new"}, {"PRGT0000.OLD", "old"}}, 8, -1,
                     {{"a.txt", converted}, {"prgt0000.new", "new"}, {"prgt0000.old", "old"}}});
    // A pattern is no output name: nothing is made.
    DosCase pattern = in_place("floppy_wildcard_output", " A:\\A.TXT A:\\*.TXT", 1, "");
    pattern.console = "\r\nCannot create output file A:\\*.TXT\r\n";
    cases.push_back({pattern, {{"A.TXT", original}}, 8, -1, {{"a.txt", original}}});
    return cases;
}
