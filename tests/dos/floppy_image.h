// A small floppy image that fills up: the full-disk cases write to it, and
// the cases that convert files in place on it read it back.
#pragma once

#include "host_cases.h"

#include <map>
#include <string>
#include <vector>

// A 160 KiB FAT12 floppy, empty but for free_clusters clusters of 512
// bytes; the others are marked bad, so DOS never hands them out.
[[nodiscard]] std::string floppy_with_room(int free_clusters);

// The same floppy holding files in its root folder (8.3 names), with
// free_clusters clusters left over and, when free_entries is at least 0,
// empty files FILLnnn added until only that many root entries are free.
[[nodiscard]] std::string floppy_with_files(const std::vector<CaseFile>& files, int free_clusters, int free_entries = -1);

// The files of an image's root folder by lower-case name ("a.txt"), the
// FILLnnnn files left out.
[[nodiscard]] std::map<std::string, std::string> floppy_root_files(const std::string& image);
