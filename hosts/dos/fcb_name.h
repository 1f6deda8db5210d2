// File names as a file control block holds them, apart from DOS so that the
// splitting can be tested natively.
#pragma once

#include <cstdint>

inline constexpr int FCB_NAME_LENGTH = 8;
inline constexpr int FCB_EXTENSION_LENGTH = 3;

struct FcbName {
    std::uint8_t drive;                  // 0 the current drive, 1 A:, 2 B:, ...
    char name[FCB_NAME_LENGTH];          // upper case, filled out with blanks
    char extension[FCB_EXTENSION_LENGTH];
};

// Splits the upper-case copy of text into an optional drive letter and its
// colon, a name of 1 to 8 characters up to the first '.', and an extension
// of up to 3 characters after it. Returns false, leaving fcb undefined, for
// anything a control block cannot name exactly: a longer name or extension,
// a folder, a wildcard (which the record services would match against other
// files) or another character that DOS does not take in a name.
[[nodiscard]] bool split_fcb_name(const char* text, FcbName& fcb);
