// The DOS host's table of open files, shared by handle mode
// (dos_files.cpp) and record mode (dos_records.cpp).
#pragma once

#include "fcb_name.h"
#include "host.h"
#include "records.h"

#include <cstdint>

// A file control block as MS-DOS 1.x lays it out.
struct [[gnu::packed]] Fcb {
    FcbName name;
    std::uint16_t current_block;  // of 128 records
    std::uint16_t record_size;
    std::uint32_t size;
    std::uint16_t date;
    std::uint16_t time;
    std::uint8_t reserved[8];     // the system's own
    std::uint8_t current_record;  // in the current block
    std::uint32_t random_record;
};
static_assert(sizeof(Fcb) == 37);

struct RecordFile {
    Fcb fcb;
    std::uint32_t data_end;   // where reading ends
    std::uint32_t position;   // of the next byte read or written
    std::uint32_t pending;    // bytes of the record being written held in record
    unsigned char record[RECORD_SIZE];
};

// Room for a canonical name from function 60h, and for any name a command
// tail can hold.
inline constexpr int IDENTITY_SIZE = 128;

// The block a file's bytes are read into and written from, lent to the
// stream layer with the slack it promises after it: one sector, so each
// system call moves one.
inline constexpr int DOS_BLOCK = 512;

struct DosFile {
    bool in_use;
    bool device;                   // a character device: never cut, never one file with another
    bool replacement;              // made by host_create_replacement
    std::uint16_t handle;          // handle mode
    RecordFile record;             // record mode
    char identity[IDENTITY_SIZE];  // the name that tells whether two files are one
    int held;                      // writing: bytes of the block counted as written
    const char* error;             // the first delivery of the block that failed
    unsigned char block[DOS_BLOCK + HOST_SLACK];
};

// A run has two files open at most: its input, and its output or the
// replacement of the input. Each slot costs some 900 bytes of a segment that
// also holds the program and its stack, so there are no more; a third open
// fails as a full file table does.
inline constexpr int FILE_COUNT = 2;

// The host file of a handle the stream layer holds, or nullptr.
[[nodiscard]] DosFile* dos_file(int file);

// Record mode: each returns what the host call of the same name returns.
[[nodiscard]] int record_open(const char* name, DosFile& file, bool create);
[[nodiscard]] int record_read(DosFile& file, unsigned char* buffer, int count);
[[nodiscard]] int record_write(DosFile& file, const unsigned char* bytes, int count);
[[nodiscard]] int record_cut(DosFile& file);
[[nodiscard]] int record_close(DosFile& file);
