// The DOS host's own view of the system: the service call, the mode the
// run works in, and the failure reasons. Only the files of this folder
// include it.
#pragma once

#include <cstdint>

// The registers a DOS service takes and gives back.
struct DosRegisters {
    std::uint16_t ax;
    std::uint16_t bx;
    std::uint16_t cx;
    std::uint16_t dx;
    std::uint16_t si;
    std::uint16_t di;
    std::uint16_t flags; // bit 0, the carry, is set when a service of MS-DOS 2.0 or later failed
};

// Calls interrupt 21h with the registers and stores what it gave back. Its
// argument is on the stack whatever the build passes in registers.
extern "C" [[gnu::regparm(0)]] void dos_call(DosRegisters* registers);

namespace dos {

// Handle mode under MS-DOS 2.0 and later, record mode (file control
// blocks) under 1.x; fixed once at start from function 30h.
enum class Mode { HANDLE, RECORD };

[[nodiscard]] Mode mode();
// The version as major * 100 + minor: 330 for 3.30, 110 for 1.10.
[[nodiscard]] int version();

// Calls function (AH) with the other registers as given; true unless the
// carry came back set. Under MS-DOS 1.x, which sets no carry, callers look
// at AL instead.
bool call(std::uint8_t function, DosRegisters& registers);

// An offset in the program's segment, which is where DS and ES point.
[[nodiscard]] inline std::uint16_t offset_of(const void* pointer) {
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Writes count bytes to a handle (function 40h). Returns count, or -1 when
// the system refuses or takes fewer bytes (a full disk).
int write_handle(std::uint16_t handle, const unsigned char* bytes, int count);

// Records reason as the latest failure and returns -1.
int failed(const char* reason);
// The same for the DOS error code a failed service left in AX.
int failed_with_code(std::uint16_t code);

inline constexpr std::uint16_t FILE_NOT_FOUND = 2;
inline constexpr std::uint16_t ACCESS_DENIED = 5;
// Why a name holding '*' or '?' never reaches a service that takes a name.
inline constexpr const char* WILDCARD_REASON = "Wildcard in file name";

} // namespace dos
