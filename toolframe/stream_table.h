// For tests: a look into the stream layer's slot table.
#pragma once

// How many of the eight file slots are in use.
[[nodiscard]] int open_file_slot_count();
