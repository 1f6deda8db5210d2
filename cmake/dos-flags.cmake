# The compiler flags of every DOS object, shared by the cross build
# (dos-com.cmake) and the DOS test helper that tests/dos builds natively.
# -m16 with -march=i386: real-mode code for a 386 or later. soft-float:
# no coprocessor instruction, so a 386 without one runs the tools; the two
# floating-point operations the code has become calls (hosts/dos/runtime.cpp). One thread: a static inside a function
# needs no lock around its first use (no __cxa_guard calls).
set(PRGTOOLS_DOS_CXX_FLAGS
    -m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-asynchronous-unwind-tables
    -fno-threadsafe-statics -ffunction-sections -fdata-sections -Xclang -target-feature -Xclang +soft-float -DNDEBUG)
