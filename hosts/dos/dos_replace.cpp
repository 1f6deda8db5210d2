// Replacing a file in place, in handle mode: the new content is written to
// a new file in the same folder, and only once it is complete does it take
// the original's name. DOS cannot rename over an existing file, so the
// original is first renamed aside: for the moment between the two renames
// the name has no file, but at every moment one whole copy, old or new, is
// on the disk under a name, and the old file is deleted last. Whatever ends
// the run between the two renames (a failed step, a critical error answered
// with Fail, Ctrl-C) first puts the original back under its name. MS-DOS 1.x has no
// rename of this kind within a folder tree, so record mode refuses.
#include "dos_files.h"
#include "dos_names.h"
#include "dos_system.h"
#include "host.h"

namespace {

constexpr int NAME_ROOM = IDENTITY_SIZE + 16;
constexpr int FOLDER_ROOM = IDENTITY_SIZE;
constexpr std::uint16_t FOLDER_ATTRIBUTE = 0x10;
constexpr const char* RECORD_MODE_REASON = "Replacing a file in place needs MS-DOS 2.0 or later";

char replacement_name[NAME_ROOM];
char aside_name[NAME_ROOM];
char kept_aside_reason[NAME_ROOM + 32];
bool replacement_exists = false;
// From the rename of the original aside until the replacement has its name,
// the original must go back under original_name whatever ends the run;
// after that, until it is deleted, the old file is only left over.
bool original_aside = false;
bool old_left_over = false;
const char* original_name = "";
std::uint16_t original_attributes = 0;

bool get_attributes(const char* name, std::uint16_t& attributes) {
    DosRegisters registers{};
    registers.ax = 0x00;
    registers.dx = dos::offset_of(name);
    if (!dos::call(0x43, registers)) {
        (void)dos::failed_with_code(registers.ax);
        return false;
    }
    attributes = registers.cx;
    return true;
}

bool set_attributes(const char* name, std::uint16_t attributes) {
    DosRegisters registers{};
    registers.ax = 0x01;
    registers.cx = attributes;
    registers.dx = dos::offset_of(name);
    return dos::call(0x43, registers);
}

bool rename_file(const char* from, const char* to) {
    DosRegisters registers{};
    registers.dx = dos::offset_of(from);
    registers.di = dos::offset_of(to);
    if (dos::call(0x56, registers)) return true;
    (void)dos::failed_with_code(registers.ax);
    return false;
}

void delete_file(const char* name) {
    DosRegisters registers{};
    registers.dx = dos::offset_of(name);
    (void)dos::call(0x41, registers);
}

// Makes out the name of a file that does not exist in the folder of name:
// the folder as typed, then PRGTnnnn with the extension given.
bool unused_name(const char* name, const char* extension, char* out) {
    int folder = 0;
    for (int place = 0; name[place] != '\0'; ++place) {
        if (name[place] == '\\' || name[place] == '/' || name[place] == ':') folder = place + 1;
    }
    if (folder >= FOLDER_ROOM) return dos::failed("File name too long") == 0;
    for (int place = 0; place < folder; ++place) out[place] = name[place];
    for (int number = 0; number < 10000; ++number) {
        char* next = out + folder;
        for (const char* prefix = "PRGT"; *prefix != '\0'; ++prefix) *next++ = *prefix;
        for (int divisor = 1000; divisor > 0; divisor /= 10) *next++ = static_cast<char>('0' + number / divisor % 10);
        *next++ = '.';
        for (const char* letter = extension; *letter != '\0'; ++letter) *next++ = *letter;
        *next = '\0';
        std::uint16_t attributes = 0;
        if (!get_attributes(out, attributes)) return true;
    }
    return dos::failed("No free name for a new file") == 0;
}

// Says where the original is when it cannot be put back under its name.
const char* kept_aside() {
    const char* prefix = "The original is kept as ";
    int place = 0;
    for (; *prefix != '\0'; ++prefix) kept_aside_reason[place++] = *prefix;
    for (const char* letter = aside_name; *letter != '\0'; ++letter) kept_aside_reason[place++] = *letter;
    kept_aside_reason[place] = '\0';
    return kept_aside_reason;
}

} // namespace

int host_plain_file(const char* name) {
    if (dos::mode() == dos::Mode::RECORD) return dos::failed(RECORD_MODE_REASON);
    // Every later call on the name would take it as a pattern.
    if (holds_wildcard(name)) return dos::failed(dos::WILDCARD_REASON);
    // Devices have no attributes to get, so a failure here is not yet one.
    std::uint16_t attributes = 0;
    if (get_attributes(name, attributes) && (attributes & FOLDER_ATTRIBUTE) != 0) {
        (void)dos::failed("Is a folder");
        return 0;
    }
    const int file = host_open(name, HostAccess::READ);
    if (file < 0) return -1;
    const bool device = dos_file(file)->device;
    (void)host_close(file);
    if (device) {
        (void)dos::failed("Not a regular file");
        return 0;
    }
    return 1;
}

int host_create_replacement(const char* name) {
    if (dos::mode() == dos::Mode::RECORD) return dos::failed(RECORD_MODE_REASON);
    if (!get_attributes(name, original_attributes) || !unused_name(name, "NEW", replacement_name)) return -1;
    const int file = host_create(replacement_name);
    if (file < 0) return -1;
    dos_file(file)->replacement = true;
    replacement_exists = true;
    return file;
}

int host_replace(const char* name) {
    if (dos::mode() == dos::Mode::RECORD) return dos::failed(RECORD_MODE_REASON);
    if (!replacement_exists) return dos::failed("No replacement was made");
    if (!unused_name(name, "OLD", aside_name)) {
        host_discard_replacement();
        return -1;
    }
    // Set before the rename: a run ended in the middle of it renames back,
    // which fails harmlessly where the first rename had not happened.
    original_name = name;
    original_aside = true;
    if (!rename_file(name, aside_name)) {
        original_aside = false;
        host_discard_replacement();
        return -1;
    }
    (void)set_attributes(replacement_name, original_attributes);
    if (!rename_file(replacement_name, name)) {
        const char* reason = host_failure_reason();
        host_discard_replacement();
        return dos::failed(original_aside ? kept_aside() : reason);
    }
    original_aside = false;
    replacement_exists = false;
    old_left_over = true;
    // The new content is in place; an old file that will not go is only
    // left over, so its failure is not the replacement's.
    host_discard_replacement();
    return 0;
}

void host_discard_replacement() {
    if (original_aside && rename_file(aside_name, original_name)) original_aside = false;
    if (old_left_over) {
        (void)set_attributes(aside_name, 0);
        delete_file(aside_name);
        old_left_over = false;
    }
    if (!replacement_exists) return;
    // Deleting a file that is still open would leave its directory entry to
    // the close.
    for (int file = 0; file < FILE_COUNT; ++file) {
        DosFile* host = dos_file(file);
        if (host != nullptr && host->replacement) (void)host_close(file);
    }
    (void)set_attributes(replacement_name, 0);
    delete_file(replacement_name);
    replacement_exists = false;
}
