// The full name of a file as the running system resolves it, for the
// same-file check of handle mode.
#pragma once

// Writes into out, of room bytes, the full name of name: function 60h's
// result where the system has it (MS-DOS 3.0 and later), else one built from
// the current drive (19h) and the drive's current folder (47h); both tidied
// alike (dos_names.h), so that two spellings of one file give one text.
void take_canonical_name(const char* name, char* out, int room);
