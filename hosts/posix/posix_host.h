// What the POSIX host's files share: the file table's door, the failure
// reason and the handing over of a file opened once for replacement.
#pragma once

#include <cstddef>

// Takes descriptor into the host's file table and returns its handle, or
// -1 (the descriptor closed) when it is negative or no entry is free.
[[nodiscard]] int posix_adopt(int descriptor);
// Keeps error as the reason for the latest failure and returns -1.
int posix_failed_with(int error);
// Keeps a text of its own as the reason for the latest failure.
void posix_failed_because(const char* reason);
// The descriptor that host_plain_file opened for name, handed over once to
// the caller, who then owns it; -1 when name is not the file it opened.
[[nodiscard]] int posix_take_original(const char* name);
// Makes path a new file, only readable by us, from the first length bytes
// of directory and a pattern ending in six X that mkostemp replaces.
// Returns its descriptor, or -1.
[[nodiscard]] int posix_make_unique_file(char* path, std::size_t room, const char* directory, std::size_t length,
                                         const char* pattern);
