#!/bin/sh
# Installs what the build and the tests need if it is missing, builds the
# tools and their tests in build/, and runs every test. Tests that need what a
# machine lacks (root, a print server that starts) say why they are skipped.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
install_missing cmake make g++ libgtest-dev python3 groff-base file dpkg-dev util-linux strace acl cups cups-client
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)"
