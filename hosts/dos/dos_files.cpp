// Files in handle mode (functions 3Ch to 42h), and the table of open files
// that both modes share; record mode is in dos_records.cpp.
#include "dos_canonical.h"
#include "dos_files.h"
#include "dos_names.h"
#include "dos_system.h"
#include "host.h"

namespace {

constexpr std::uint16_t DEVICE_BIT = 0x80;
constexpr std::uint16_t FOLDER_ATTRIBUTE = 0x10;

DosFile files[FILE_COUNT];
// Standard input taken raw is read into this block and lent from it, and
// standard output taken raw is written in the other and displayed as soon
// as it is counted.
unsigned char console_block[DOS_BLOCK + HOST_SLACK];
unsigned char console_room[DOS_BLOCK + HOST_SLACK];
const char* console_error = nullptr; // the first display of the room that failed

int free_file() {
    for (int file = 0; file < FILE_COUNT; ++file) {
        if (!files[file].in_use) return file;
    }
    return dos::failed("Too many open files");
}

bool is_folder(const char* name) {
    DosRegisters registers{};
    registers.ax = 0x00; // get
    registers.dx = dos::offset_of(name);
    return dos::call(0x43, registers) && (registers.cx & FOLDER_ATTRIBUTE) != 0;
}

bool is_device(std::uint16_t handle) {
    DosRegisters registers{};
    registers.ax = 0x00; // get device information
    registers.bx = handle;
    return dos::call(0x44, registers) && (registers.dx & DEVICE_BIT) != 0;
}

void close_handle(std::uint16_t handle) {
    DosRegisters registers{};
    registers.bx = handle;
    (void)dos::call(0x3E, registers);
}

// Function 3Dh; on failure the DOS error code in error.
bool open_handle(const char* name, std::uint8_t access, std::uint16_t& handle, std::uint16_t& error) {
    DosRegisters registers{};
    registers.ax = access;
    registers.dx = dos::offset_of(name);
    const bool opened = dos::call(0x3D, registers);
    (opened ? handle : error) = registers.ax;
    return opened;
}

int adopt(const char* name, int file, std::uint16_t handle) {
    DosFile& host = files[file];
    host = DosFile{};
    host.handle = handle;
    host.device = is_device(handle);
    // Some systems open a folder as if it were a file.
    if (!host.device && is_folder(name)) {
        close_handle(handle);
        return dos::failed_with_code(dos::ACCESS_DENIED);
    }
    take_canonical_name(name, host.identity, IDENTITY_SIZE);
    host.in_use = true;
    return file;
}

int open_file(const char* name, HostAccess access, bool create) {
    if (holds_wildcard(name)) return dos::failed(dos::WILDCARD_REASON);
    const int file = free_file();
    if (file < 0) return -1;
    if (dos::mode() == dos::Mode::RECORD) {
        files[file] = DosFile{};
        if (record_open(name, files[file], create) < 0) return -1;
        files[file].in_use = true;
        return file;
    }
    std::uint16_t handle = 0;
    std::uint16_t error = 0;
    if (open_handle(name, access == HostAccess::READ ? 0 : 1, handle, error)) return adopt(name, file, handle);
    // Function 3Ch would empty a file that exists, so it only makes new ones.
    if (!create || error != dos::FILE_NOT_FOUND) return dos::failed_with_code(error);
    DosRegisters registers{};
    registers.cx = 0; // no attributes
    registers.dx = dos::offset_of(name);
    if (!dos::call(0x3C, registers)) return dos::failed_with_code(registers.ax);
    return adopt(name, file, registers.ax);
}

bool same_text(const char* one, const char* other) {
    for (; *one != '\0' && *one == *other; ++one, ++other) {
    }
    return *one == *other;
}

} // namespace

DosFile* dos_file(int file) {
    if (file < 0 || file >= FILE_COUNT || !files[file].in_use) return nullptr;
    return &files[file];
}

int host_open(const char* name, HostAccess access) { return open_file(name, access, false); }

int host_create(const char* name) { return open_file(name, HostAccess::WRITE, true); }

namespace {

int read_into(DosFile& host, unsigned char* buffer, int count) {
    if (dos::mode() == dos::Mode::RECORD) return record_read(host, buffer, count);
    DosRegisters registers{};
    registers.bx = host.handle;
    registers.cx = static_cast<std::uint16_t>(count);
    registers.dx = dos::offset_of(buffer);
    return dos::call(0x3F, registers) ? registers.ax : dos::failed_with_code(registers.ax);
}

// Writes what the block holds. False when that fails now or failed before;
// the reason is then set, and the file holds a first part of the bytes.
bool deliver(DosFile& host) {
    if (host.error != nullptr) {
        (void)dos::failed(host.error);
        return false;
    }
    const int count = host.held;
    host.held = 0;
    if (count == 0) return true;
    const int written = dos::mode() == dos::Mode::RECORD ? record_write(host, host.block, count)
                                                          : dos::write_handle(host.handle, host.block, count);
    if (written == count) return true;
    host.error = host_failure_reason();
    return false;
}

} // namespace

int host_lend_input(int file, const unsigned char** bytes) {
    DosFile* host = dos_file(file);
    if (host == nullptr) return dos::failed_with_code(6);
    *bytes = host->block;
    return read_into(*host, host->block, DOS_BLOCK);
}

int host_console_lend_input(const unsigned char** bytes) {
    *bytes = console_block;
    return host_console_read(console_block, DOS_BLOCK);
}

int host_console_lend_room(unsigned char** room) {
    if (console_error != nullptr) return dos::failed(console_error);
    *room = console_room;
    return DOS_BLOCK;
}

void host_console_count_written(int count) {
    if (console_error == nullptr && host_console_write(console_room, count) != count) {
        console_error = host_failure_reason();
    }
}

int host_lend_room(int file, unsigned char** room) {
    DosFile* host = dos_file(file);
    if (host == nullptr) return dos::failed_with_code(6);
    if ((host->held == DOS_BLOCK || host->error != nullptr) && !deliver(*host)) return -1;
    *room = host->block + host->held;
    return DOS_BLOCK - host->held;
}

void host_count_written(int file, int count) {
    DosFile* host = dos_file(file);
    if (host != nullptr) host->held += count;
}

int host_cut(int file) {
    DosFile* host = dos_file(file);
    if (host == nullptr) return dos::failed_with_code(6);
    // After a failed delivery the file stands at the end of what the system
    // took, and the cut goes there, so no old byte follows new ones.
    const bool delivered = deliver(*host);
    int cut = 0;
    if (dos::mode() == dos::Mode::RECORD) {
        cut = record_cut(*host);
    } else if (!host->device) {
        // A write of no bytes sets the file's end at the current position.
        cut = dos::write_handle(host->handle, nullptr, 0) < 0 ? -1 : 0;
    }
    return delivered ? cut : dos::failed(host->error);
}

int host_close(int file) {
    DosFile* host = dos_file(file);
    if (host == nullptr) return dos::failed_with_code(6);
    const bool delivered = deliver(*host);
    host->in_use = false;
    int closed = 0;
    if (dos::mode() == dos::Mode::RECORD) {
        closed = record_close(*host);
    } else {
        DosRegisters registers{};
        registers.bx = host->handle;
        closed = dos::call(0x3E, registers) ? 0 : dos::failed_with_code(registers.ax);
    }
    return delivered ? closed : dos::failed(host->error);
}

int host_same_file(int first, int second) {
    const DosFile* one = dos_file(first);
    const DosFile* other = dos_file(second);
    if (one == nullptr || other == nullptr || one->device || other->device) return 0;
    return same_text(one->identity, other->identity) ? 1 : 0;
}

// MS-DOS tells no file behind a redirected standard output, so none is known
// to be the input.
int host_output_is_input(const char*) { return 0; }
