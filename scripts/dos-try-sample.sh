#!/bin/sh
# Runs the shipped sample through the DOS programs in DOSBox, with no
# display, and shows what each printed and the files they wrote:
#   examples/run-in-dosbox.sh [BUILD-FOLDER]     (build-dos when not given)
# The DOS drive C: of the run, with SMALL.PRG and SEVEN.TXT, stays in
# BUILD-FOLDER/sample.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build-dos}" && pwd)
drive=$build/sample
rm -rf "$drive"
mkdir -p "$drive"
cp "$build/sevenbit/SEVENBIT.COM" "$build/prgtrim/PRGTRIM.COM" "$build/prgtally/PRGTALLY.COM" "$drive/"
cp "$here/invoices.prg" "$drive/INVOICES.PRG"
# Standard output of each run into a file, and its exit status after it.
{
  printf '@ECHO OFF\r\n'
  for run in 'PRGTALLY INVOICES.PRG' 'PRGTRIM INVOICES.PRG SMALL.PRG' 'SEVENBIT INVOICES.PRG SEVEN.TXT'; do
    printf 'ECHO --- %s >>LOG.TXT\r\n%s >>LOG.TXT\r\n' "$run" "$run"
    printf 'IF ERRORLEVEL 1 ECHO exit status 1 or more >>LOG.TXT\r\n'
  done
} >"$drive/SAMPLE.BAT"
printf '[cpu]\ncycles=max\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n' >"$build/sample.conf"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 10 120 dosbox -conf "$build/sample.conf" \
  -c "mount c \"$drive\"" -c c: -c "CALL SAMPLE.BAT" -c exit >"$build/sample.log" 2>&1
tr -d '\r' <"$drive/LOG.TXT"
echo
ls -l "$drive/INVOICES.PRG" "$drive/SMALL.PRG" "$drive/SEVEN.TXT"
