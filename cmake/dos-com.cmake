# Cross build of the three tools as flat .COM programs for MS-DOS:
#   cmake -S . -B build-dos -DCMAKE_TOOLCHAIN_FILE=cmake/dos-com.cmake
#   cmake --build build-dos
# Debian's clang makes 16-bit real-mode code for a 386 or later (-m16:
# 32-bit registers behind size prefixes), g++-multilib brings the i386
# headers that <cstdint>, <cstring> and <span> need, and GNU ld lays the
# program out at offset 0x100 and writes it flat (hosts/dos/com.ld).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)

find_program(PRGTOOLS_DOS_CLANG NAMES clang++ REQUIRED)
find_program(PRGTOOLS_DOS_ASSEMBLER NAMES clang REQUIRED)
find_program(PRGTOOLS_DOS_LD NAMES ld.bfd ld REQUIRED)
set(CMAKE_CXX_COMPILER ${PRGTOOLS_DOS_CLANG})
set(CMAKE_ASM_COMPILER ${PRGTOOLS_DOS_ASSEMBLER})
set(CMAKE_CXX_COMPILER_TARGET i386-linux-gnu)
set(CMAKE_ASM_COMPILER_TARGET i386-linux-gnu)
# Nothing is linked while CMake tries the compiler: there is no C library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

include(${CMAKE_CURRENT_LIST_DIR}/dos-flags.cmake)
string(JOIN " " PRGTOOLS_DOS_FLAGS_TEXT ${PRGTOOLS_DOS_CXX_FLAGS})
# -mregparm=3: the first three arguments in registers, not on the stack, which
# takes some 2.7 KB off each program; the assembly routines that C++ calls
# declare their own convention (hosts/dos/dos_system.h). An inline threshold
# of 0 inlines a function only where that adds no code: some 270 bytes
# fewer in each program than the threshold of -Oz.
set(CMAKE_CXX_FLAGS_INIT "${PRGTOOLS_DOS_FLAGS_TEXT} -mregparm=3 -mllvm -inline-threshold=0")
# Every build type is small: each program, its data and its stack share 64 KiB.
# -Oz: there is no vector unit here, so the lane code (four lanes on DOS,
# toolframe/lanes/dos, where the searches go a byte at a time) becomes one
# instruction run per lane, and -Os left PRGTALLY.COM too large for its
# stack when it had sixteen. -Oz calls helpers for 64-bit shifts
# (hosts/dos/runtime.cpp).
foreach(type RELEASE MINSIZEREL DEBUG RELWITHDEBINFO)
  set(CMAKE_CXX_FLAGS_${type} "-Oz" CACHE STRING "" FORCE)
endforeach()
set(CMAKE_ASM_FLAGS_INIT "-m16")

# GNU ld itself, not the compiler driver, links: no start files, no
# libraries but ours; the group lets the library and the host call each other.
set(CMAKE_CXX_LINK_EXECUTABLE
    "${PRGTOOLS_DOS_LD} -m elf_i386 <LINK_FLAGS> <OBJECTS> -o <TARGET> --start-group <LINK_LIBRARIES> --end-group")

set(PRGTOOLS_HOST dos CACHE STRING "The host the programs are built for" FORCE)
# The tests run natively; tests/dos runs these programs in DOSBox.
set(PRGTOOLS_TESTS OFF CACHE BOOL "Build the tests" FORCE)
