// The answers of the critical-error handler (interrupt 24h), apart from DOS
// so that they can be tested natively.
#pragma once

#include <cstdint>

inline constexpr std::uint8_t CRITICAL_ABORT = 2;
inline constexpr std::uint8_t CRITICAL_FAIL = 3;
// The error a call answered with Fail returns.
inline constexpr std::uint16_t FAILED_ON_CRITICAL_ERROR = 83;

// What the handler answers under version (major * 100 + minor): Fail, so
// that the call fails like any other, from MS-DOS 3.0 on; Abort before,
// which ends the program, since those versions know no Fail.
[[nodiscard]] constexpr std::uint8_t critical_error_answer(int version) {
    return version >= 300 ? CRITICAL_FAIL : CRITICAL_ABORT;
}

// The DOS error code of the critical error the handler was given in the low
// byte of DI (0 a write-protected disk, 2 a drive not ready, ...).
[[nodiscard]] constexpr std::uint16_t critical_error_code(std::uint16_t di) {
    constexpr std::uint16_t FIRST = 19;
    constexpr std::uint16_t LAST = 0x0C;
    const auto error = static_cast<std::uint16_t>(di & 0xFF);
    return error <= LAST ? static_cast<std::uint16_t>(FIRST + error) : FIRST + LAST;
}
