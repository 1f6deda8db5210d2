#include "dos_canonical.h"
#include "dos_names.h"
#include "dos_system.h"

namespace {

char current_drive() {
    DosRegisters registers{};
    (void)dos::call(0x19, registers);
    return static_cast<char>('A' + (registers.ax & 0xFF));
}

// The drive's current folder, "" (the root) when the system cannot say.
void current_folder(char drive, char* folder) {
    DosRegisters registers{};
    registers.dx = static_cast<std::uint16_t>(drive - 'A' + 1);
    registers.si = dos::offset_of(folder);
    if (!dos::call(0x47, registers)) folder[0] = '\0';
}

} // namespace

void take_canonical_name(const char* name, char* out, int room) {
    // Function 60h keeps what it was given of a trailing dot and has
    // nothing to say about a name it cannot resolve; its answer is tidied
    // like a built one.
    char resolved[128];
    DosRegisters registers{};
    registers.si = dos::offset_of(name);
    registers.di = dos::offset_of(resolved);
    if (dos::version() >= 300 && dos::call(0x60, registers)) {
        canonical_name(resolved, drive_of_name(resolved, current_drive()), "", out, room);
        return;
    }
    const char drive = drive_of_name(name, current_drive());
    char folder[FOLDER_TEXT_SIZE];
    current_folder(drive, folder);
    canonical_name(name, drive, folder, out, room);
}
