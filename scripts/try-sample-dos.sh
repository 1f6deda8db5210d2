#!/bin/sh
# Installs what the DOS build needs if it is missing, builds SEVENBIT.COM,
# PRGTRIM.COM and PRGTALLY.COM in build-dos/, and runs them in DOSBox, with
# no display, on the shipped sample: PRGTALLY shows its report, PRGTRIM
# writes SMALL.PRG and SEVENBIT writes SEVEN.TXT. DOSBox's drive C: for the
# run, with those files, stays in build-dos/sample/.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
install_missing cmake make clang g++-multilib dosbox
cmake -S . -B build-dos -DCMAKE_TOOLCHAIN_FILE=cmake/dos-com.cmake >/dev/null
cmake --build build-dos -j "$(nproc)" >/dev/null
drive=$(pwd)/build-dos/sample
rm -rf "$drive"
mkdir -p "$drive"
cp build-dos/sevenbit/SEVENBIT.COM build-dos/prgtrim/PRGTRIM.COM build-dos/prgtally/PRGTALLY.COM "$drive/"
cp examples/invoices.prg "$drive/INVOICES.PRG"
# Each command line, what it wrote on standard output, and its exit status
# when that is not 0, into LOG.TXT.
{
  printf '@ECHO OFF\r\n'
  for run in 'PRGTALLY INVOICES.PRG' 'PRGTRIM INVOICES.PRG SMALL.PRG' 'SEVENBIT INVOICES.PRG SEVEN.TXT'; do
    printf 'ECHO --- %s >>LOG.TXT\r\n%s >>LOG.TXT\r\n' "$run" "$run"
    printf 'IF ERRORLEVEL 1 ECHO exit status 1 or more >>LOG.TXT\r\n'
  done
} >"$drive/SAMPLE.BAT"
printf '[cpu]\ncycles=max\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n' >build-dos/sample.conf
# A line of the DOSBox start that runs a batch file needs CALL, or the
# lines after it never run.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 10 120 dosbox -conf build-dos/sample.conf \
  -c "mount c \"$drive\"" -c c: -c "CALL SAMPLE.BAT" -c exit >build-dos/sample.log 2>&1
tr -d '\r' <"$drive/LOG.TXT"
# A run that failed, or a file not written, fails the script.
if grep -q 'exit status' "$drive/LOG.TXT" || [ ! -f "$drive/SMALL.PRG" ] || [ ! -f "$drive/SEVEN.TXT" ]; then
  echo "a DOS program failed; DOSBox said: build-dos/sample.log" >&2
  exit 1
fi
echo "INVOICES.PRG: $(wc -c <"$drive/INVOICES.PRG") bytes; SMALL.PRG: $(wc -c <"$drive/SMALL.PRG") bytes; SEVEN.TXT: $(wc -c <"$drive/SEVEN.TXT") bytes"
