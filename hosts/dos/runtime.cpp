// The C names of the routines in runtime_routines.h, for the DOS build,
// which links no C library. The compiler calls some of them on its own:
// memcpy and memset for copies of records, the shift and division helpers
// for 64-bit '<<', '>>', '/' and '%', __extendsfdf2 and __ltdf2 for float to double and '<' on
// doubles, which it makes into calls because the build keeps off the
// coprocessor. Their arguments and results are the bits of the values.
#include "runtime_routines.h"

extern "C" {

void* memcpy(void* to, const void* from, std::size_t count) { return runtime::copy_bytes(to, from, count); }
void* memmove(void* to, const void* from, std::size_t count) { return runtime::move_bytes(to, from, count); }
void* memset(void* to, int value, std::size_t count) { return runtime::fill_bytes(to, value, count); }
void* memchr(const void* from, int value, std::size_t count) { return const_cast<void*>(runtime::find_byte(from, value, count)); }
int memcmp(const void* first, const void* second, std::size_t count) { return runtime::compare_bytes(first, second, count); }
std::size_t strlen(const char* text) { return runtime::text_length(text); }
int strcmp(const char* first, const char* second) { return runtime::compare_texts(first, second); }

std::uint64_t __ashldi3(std::uint64_t value, int count) { return runtime::shift_left(value, static_cast<unsigned>(count)); }
std::uint64_t __lshrdi3(std::uint64_t value, int count) { return runtime::shift_right(value, static_cast<unsigned>(count)); }

std::uint64_t __udivdi3(std::uint64_t dividend, std::uint64_t divisor) {
    return runtime::divide_unsigned(dividend, divisor).quotient;
}
std::uint64_t __umoddi3(std::uint64_t dividend, std::uint64_t divisor) {
    return runtime::divide_unsigned(dividend, divisor).remainder;
}
std::int64_t __divdi3(std::int64_t dividend, std::int64_t divisor) {
    return static_cast<std::int64_t>(runtime::divide_signed(dividend, divisor).quotient);
}
std::int64_t __moddi3(std::int64_t dividend, std::int64_t divisor) {
    return static_cast<std::int64_t>(runtime::divide_signed(dividend, divisor).remainder);
}

// The compiler passes this one its float on the stack even where the build
// passes arguments in registers.
[[gnu::regparm(0)]] std::uint64_t __extendsfdf2(std::uint32_t single) { return runtime::widen_float(single); }
int __ltdf2(std::uint64_t first, std::uint64_t second) { return runtime::compare_doubles(first, second); }

} // extern "C"
