// Runs many cases of the DOS programs in one DOSBox start: each case gets a
// folder of its own on drive C:, one generated batch file runs them all,
// and what each left behind is read back afterwards.
#pragma once

#include "host_cases.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct DosCase {
    std::string name;
    int version = 0;             // 0: DOSBox's own (5.0); else major * 100 + minor, set with VER SET
    std::string program;         // in C:\BIN, such as "SEVENBIT.COM"
    std::string tail;            // typed after the program name, blanks and all; {FOLDER} is the case's folder
    std::vector<CaseFile> files; // put in the case's folder first
    std::string standard_input;
    std::string console;         // the whole of standard output
    int status = 0;
    std::vector<CaseFile> results;    // files the run leaves, compared byte for byte
    std::vector<std::string> absent;  // names the run must not make
    std::string errors;               // the whole of standard error
    // Typed at the prompt, for a tail of any length; standard error is then
    // the screen's, not compared. Else run by RUNCASE.COM, which has
    // standard error written to a file, and with memory for only this many
    // paragraphs free when not 0.
    bool typed = false;
    std::uint32_t free_paragraphs = 0;
    // A Ctrl-C or a critical error RUNCASE makes at the entry of one DOS
    // call of the program: "B56.2" a Ctrl-C before its second rename, "C40.1"
    // a drive not ready at its first write to a file (tests/dos/run_case.cpp).
    std::string fault;
};

struct DosOutcome {
    bool ran = false;                         // the batch got past the case
    std::string console;
    std::string errors;
    int status = -1;                          // from IF ERRORLEVEL, 0 to 3 (3 meaning 3 or more)
    std::map<std::string, std::string> files; // by lower-case path ("sub/a.prg"), DOS names being case-insensitive
};

// Drive C: again, as another drive of DOS: a name on it is on another
// drive than the working folder.
inline constexpr char SECOND_DRIVE = 'D';

// A floppy image mounted as drive letter before the batch runs.
struct DriveImage {
    char letter;
    std::string bytes;
};

struct DosboxSetup {
    std::string dosbox;                   // the program
    std::string folder;                   // made anew: drive C: of the run
    std::vector<std::string> programs;    // copied to C:\BIN
    std::vector<DriveImage> images;
};

// The case's arguments typed after the program, one blank before each.
[[nodiscard]] DosCase dos_case_of(const HostCase& host_case);

// The address of a symbol in the link map beside a DOS program (NAME.map
// for NAME.COM); a test failure, and 0, when it has none.
[[nodiscard]] std::uint32_t symbol_in_map(const std::string& program, const std::string& symbol);

// The bytes of an image of the setup as the last run left them.
[[nodiscard]] std::string read_image(const DosboxSetup& setup, char letter);

// Runs every case, in order, in one start of DOSBox; cases of one version
// run together. Returns one outcome per case, in the same order.
[[nodiscard]] std::vector<DosOutcome> run_in_dosbox(const std::vector<DosCase>& cases, const DosboxSetup& setup);
