#!/bin/sh
# Installs what the build and the tests need if it is missing, builds the
# tools and their tests in build/, and runs every test. Among what it installs
# is a print server, for the printer tests. Tests that need what a machine
# lacks (root, a print server that starts) say why they are skipped.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
install_missing cmake make g++ libgtest-dev python3 groff-base file dpkg-dev util-linux strace acl
# The printer tests start a private print server and pass the jobs through
# its gziptoany filter (cups-core-drivers); the packages the server only
# recommends (a desktop's printer browsing, colour management) are not needed.
install_missing --no-install-recommends cups-daemon cups-client cups-core-drivers
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)"
