// Shared by the stream layer and the frame.
#pragma once

// True for "CON:", "PRN:" and "LST:" in any letter case: names that reach
// the console or the printer, never a file.
[[nodiscard]] bool is_reserved_name(const char* name);
