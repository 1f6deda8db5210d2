// File names as DOS resolves them, apart from DOS so that the logic can be
// tested natively: the full name that tells whether two spellings reach one
// file, and the wildcard test that keeps patterns out of the name services.
#pragma once

// Room for the folder that function 47h reports: 64 bytes, its end included.
inline constexpr int FOLDER_TEXT_SIZE = 64;

// True when name holds '*' or '?', which DOS would take as a pattern (or,
// on some systems, store in a new file's name).
[[nodiscard]] bool holds_wildcard(const char* name);

// The drive letter, upper case, that name is on: its own "X:" or else
// current_drive.
[[nodiscard]] char drive_of_name(const char* name, char current_drive);

// Writes the full name of name into out, of room bytes: "D:\PART\...\PART",
// starting from folder (the drive's current folder as function 47h gives it,
// without its leading '\') unless name starts at the root. '/' counts as
// '\', "." parts are dropped and ".." climbs one part (never above the root);
// each part is cut to 8 letters and a 3-letter extension after its first
// dot, as DOS cuts it, loses its trailing dots and blanks, and is upper-cased.
// A result that does not fit is cut at room - 1 bytes. name may be a full
// name already (function 60h's result, say), which then comes out tidied the
// same way.
void canonical_name(const char* name, char drive, const char* folder, char* out, int room);
