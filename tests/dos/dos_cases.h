// The cases that only the DOS programs have: the command tail as the
// system hands it over, record mode under MS-DOS 1.10, handle mode under
// 2.0 and 2.11, the same file under any spelling, wildcards, devices, a
// full disk, Ctrl-C and drive errors during a conversion in place, and the
// working-memory check; and conversion in place on floppies.
#pragma once

#include "dosbox_run.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The letters of the floppy images the full-disk cases write to: one for
// handle mode, one for record mode, each with a kilobyte free.
inline constexpr char HANDLE_MODE_FLOPPY = 'A';
inline constexpr char RECORD_MODE_FLOPPY = 'B';
inline constexpr int FLOPPY_FREE_CLUSTERS = 2;

[[nodiscard]] std::vector<DosCase> dos_only_cases();

// PRGTALLY run by RUNCASE.COM with memory just short of what its check asks
// for and just above it, given the paragraphs its block needs to pass.
[[nodiscard]] std::vector<DosCase> memory_cases(std::uint32_t needed_paragraphs);

// A case run alone, with one floppy image of its own as drive A:, whose
// root folder is compared whole after the run.
struct FloppyCase {
    DosCase run;                      // its results and absent names are in floppy
    std::vector<CaseFile> on_floppy;  // in the root folder first
    int free_clusters = 0;
    int free_entries = -1;            // root entries left free, -1 for any
    std::map<std::string, std::string> floppy; // the root folder after the run, by lower-case name
};

// Conversion in place on a floppy where each step in turn cannot be done,
// and names that must never reach the disk.
[[nodiscard]] std::vector<FloppyCase> floppy_cases();
