#!/bin/sh
# Builds the Windows programs (scripts/build-windows.sh), installs Wine if it
# is missing, and runs them under Wine on the shipped sample, as
# scripts/try-sample.sh does with the native ones: prgtrim writes
# sample-trimmed-win.prg, sevenbit writes sample-7bit-win.txt, and prgtally
# shows its report. Wine keeps its own prefix in build-win/wine-prefix; the
# first start sets it up, which takes a few seconds.
set -eu
cd "$(dirname "$0")/.."
sh scripts/build-windows.sh >/dev/null
. scripts/packages.sh
install_missing wine64
wine=/usr/lib/wine/wine64
export WINEPREFIX="$PWD/build-win/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -d "$WINEPREFIX" ]; then
  echo "setting up Wine in $WINEPREFIX"
  "$wine" wineboot --init </dev/null >/dev/null 2>&1
fi
"$wine" build-win/prgtrim/prgtrim.exe examples/invoices.prg sample-trimmed-win.prg
"$wine" build-win/sevenbit/sevenbit.exe examples/invoices.prg sample-7bit-win.txt
echo "examples/invoices.prg: $(wc -c < examples/invoices.prg) bytes; sample-trimmed-win.prg: $(wc -c < sample-trimmed-win.prg) bytes; sample-7bit-win.txt: $(wc -c < sample-7bit-win.txt) bytes"
"$wine" build-win/prgtally/prgtally.exe examples/invoices.prg
