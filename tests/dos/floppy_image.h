// A small floppy image that fills up: the full-disk cases write to it.
#pragma once

#include <string>

// A 160 KiB FAT12 floppy, empty but for free_clusters clusters of 512
// bytes; the others are marked bad, so DOS never hands them out.
[[nodiscard]] std::string floppy_with_room(int free_clusters);
