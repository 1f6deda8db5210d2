#!/bin/sh
# Installs what the build needs if it is missing, builds the three tools in
# build/, and runs them on the shipped sample: prgtrim writes the program
# without its comments to sample-trimmed.prg, sevenbit writes its seven-bit
# copy to sample-7bit.txt, and prgtally shows its report.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
install_missing cmake make g++
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
build/prgtrim/prgtrim examples/invoices.prg sample-trimmed.prg
build/sevenbit/sevenbit examples/invoices.prg sample-7bit.txt
echo "examples/invoices.prg: $(wc -c < examples/invoices.prg) bytes; sample-trimmed.prg: $(wc -c < sample-trimmed.prg) bytes; sample-7bit.txt: $(wc -c < sample-7bit.txt) bytes"
build/prgtally/prgtally examples/invoices.prg
