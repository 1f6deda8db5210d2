#!/bin/sh
# Installs the MinGW-w64 cross compiler and what the zip needs if they are
# missing, builds sevenbit.exe, prgtrim.exe and prgtally.exe in build-win/,
# each with its version resource and manifest, and packs them with
# README.txt, LICENSE.txt, the sample and the manual pages as text, all with
# CR LF line ends, into build-win/prgtools-VERSION-win64.zip. The programs'
# stripped sizes are in build-win/program-sizes.md.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
install_missing cmake make g++-mingw-w64-x86-64-posix groff-base
cmake --no-warn-unused-cli -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-win -j "$(nproc)" >/dev/null
(cd build-win && cpack -G ZIP >/dev/null)
ls build-win/sevenbit/sevenbit.exe build-win/prgtrim/prgtrim.exe build-win/prgtally/prgtally.exe build-win/prgtools-*-win64.zip
cat build-win/program-sizes.md
