// The cases that only the DOS programs have: the command tail as the
// system hands it over, record mode under MS-DOS 1.10, handle mode under
// 2.11, the same file under two spellings, devices, a full disk and the
// working-memory check.
#pragma once

#include "dosbox_run.h"

#include <cstdint>
#include <vector>

// The letters of the floppy images the full-disk cases write to: one for
// handle mode, one for record mode, each with a kilobyte free.
inline constexpr char HANDLE_MODE_FLOPPY = 'A';
inline constexpr char RECORD_MODE_FLOPPY = 'B';
inline constexpr int FLOPPY_FREE_CLUSTERS = 2;

[[nodiscard]] std::vector<DosCase> dos_only_cases();

// PRGTALLY run by RUNCASE.COM with memory just short of what its check asks
// for and just above it, given the paragraphs its block needs to pass; and
// SEVENBIT, given its own, just short with its output on standard output.
[[nodiscard]] std::vector<DosCase> memory_cases(std::uint32_t needed_paragraphs, std::uint32_t copier_paragraphs);
