#!/usr/bin/env bash
# Times the three tools against the shell tools a user would reach for, on
# inputs this script makes in memory-backed storage, in interleaved rounds
# (bench/rounds.sh): each ratio is taken within a round and its median over
# the rounds printed with its spread. Needs python3, mawk, coreutils and GNU
# time:
#   apt-get install python3 mawk time
# Usage: bench/run.sh [BUILD_DIR] [ROUNDS]   (defaults: build, 11; 11 at least)
# BENCH_MIB sets the size of the inputs (default 256), BENCH_DIR where they go.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-11}
[ "$rounds" -ge 11 ] || { echo "bench: at least 11 rounds, for a median with quartiles" >&2; exit 2; }
work=${BENCH_DIR:-/dev/shm/prgtools-bench}
mib=${BENCH_MIB:-256} # the size of each input, in MiB
size=$((mib * 1024 * 1024))
export LC_ALL=C

for tool in python3 mawk /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (apt-get install python3 mawk time)" >&2; exit 2; }
done
sevenbit=$build/sevenbit/sevenbit
prgtrim=$build/prgtrim/prgtrim
prgtally=$build/prgtally/prgtally
for program in "$sevenbit" "$prgtrim" "$prgtally"; do
  [ -x "$program" ] || { echo "bench: $program is not built (cmake --build $build)" >&2; exit 2; }
done

mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
cd "$work"
# shellcheck source=bench/rounds.sh
. "$root/bench/rounds.sh"

# The inputs: random bytes, real-like xBase text, text dense in `*` inside
# code, one line of 100 MiB for the memory of the line tools, and nothing.
head -c "$size" /dev/urandom > random.bin
python3 "$root/bench/xbase_text.py" text.prg "$mib"
python3 "$root/bench/star_text.py" stars.prg "$mib"
head -c $((100 * 1024 * 1024)) /dev/zero | tr '\0' 'x' > oneline.prg
printf '\n' >> oneline.prg
: > empty.bin

# The peer that clears bit 7 and turns every non-printable byte into a
# period, TAB aside: one tr table over all 256 byte values. It gets a lone
# CR or LF wrong, which is why it serves only as a speed bar.
all=''; mapped=''
for byte in $(seq 0 255); do
  low=$((byte & 127))
  if [ "$low" -ge 32 ] && [ "$low" -le 126 ] || [ "$low" -eq 9 ]; then out=$low; else out=46; fi
  all+=$(printf '\\%03o' "$byte"); mapped+=$(printf '\\%03o' "$out")
done

peak() { # label, command...: the largest resident size of one run
  local label=$1; shift
  /usr/bin/time -f '%M' -o peak.txt "$@" >/dev/null 2>&1 || true
  printf '  %-40s %6s KiB\n' "$label" "$(cat peak.txt)"
}

echo "Inputs: ${size} bytes each in $work; $rounds interleaved rounds."
prepare='rm -f out.tool out.peer'
bytes=$size

for input in random.bin text.prg; do
  compare "sevenbit on $input, against a copy and tr" \
    "sevenbit :: $sevenbit $input out.tool" \
    "dd bs=128K (copy) :: dd if=$input of=out.peer bs=128K status=none" \
    "tr, one table :: tr '$all' '$mapped' < $input > out.peer"
done

compare "prgtrim on text.prg, against a copy and mawk" \
  "prgtrim :: $prgtrim text.prg out.tool" \
  "dd bs=128K (copy) :: dd if=text.prg of=out.peer bs=128K status=none" \
  "mawk :: mawk '/^[ \\t]*\\*/ { next } { sub(/^[ \\t]+/, \"\"); print }' text.prg > out.peer"

# -x on the real-like text, set against the default rules and the peer.
compare "prgtrim -x on text.prg, against the default and a copy" \
  "prgtrim -x :: $prgtrim -x text.prg out.tool" \
  "prgtrim :: $prgtrim text.prg out.peer" \
  "dd bs=128K (copy) :: dd if=text.prg of=out.peer bs=128K status=none"
compare "prgtally -x on text.prg, against the default and wc -l" \
  "prgtally -x :: $prgtally -x text.prg" \
  "prgtally :: $prgtally text.prg" \
  "wc -l :: wc -l text.prg"

for input in text.prg stars.prg; do
  compare "prgtally on $input, against wc -l and mawk" \
    "prgtally :: $prgtally $input" \
    "wc -l :: wc -l $input" \
    "mawk :: mawk '/^[ \\t]*\\*/ { c++ } END { print c + 0, NR }' $input"
done

# An existing output of full length, made untimed before each run, is
# written over and cut; the ratio is the new output's time over its own.
for tool in sevenbit prgtrim; do
  program=${!tool}
  "$program" text.prg whole.out
  compare "$tool on text.prg over an existing output, against a new output" \
    "$tool, output exists :: rm -f out.tool; cp whole.out out.tool ;; $program text.prg out.tool" \
    "$tool, new output :: $program text.prg out.peer"
done

# A tree of 2,000 dBASE-like files cut from the text at random places, their
# sizes spread evenly on a log scale from 200 bytes to 180 KB (median about
# 6 KB). Each timed run converts a fresh copy of it.
mkdir tree
awk -v seed=7 -v total="$size" 'BEGIN { srand(seed); for (i = 0; i < 2000; i++)
  printf "%d %d\n", int(exp(log(200) + rand() * (log(180000) - log(200)))), int(rand() * (total - 200000)) }' |
  { i=0; while read -r length start; do
      dd if=text.prg of="tree/p$i.prg" bs=64K iflag=skip_bytes,count_bytes skip="$start" count="$length" status=none
      i=$((i + 1))
    done; }
bytes=$(cat tree/* | wc -c)
echo
echo "A tree of 2000 files, $bytes bytes in all"
prepare='rm -rf work && cp -r tree work'
compare "in place over the tree, against sed -i" \
  "prgtrim -i, one run :: $prgtrim -i work/*" \
  "sed -i, one run :: sed -i -e '/^[[:blank:]]*\\*/d' -e 's/^[[:blank:]]*//' work/*" \
  "sevenbit -i, one run :: $sevenbit -i work/*"
prepare=:
compare "tally over the tree, against wc -l" \
  "prgtally :: $prgtally tree/*" \
  "wc -l :: wc -l tree/*"
prepare='rm -f out.tool out.peer'

bytes=0
compare "an empty input, against cat" \
  "sevenbit :: $sevenbit empty.bin out.tool" \
  "cat :: cat empty.bin > out.peer"

printf '\nPeak resident memory\n'
peak "sevenbit, $mib MiB of random bytes" "$sevenbit" random.bin out.tool
peak "sevenbit, empty input" "$sevenbit" empty.bin out.tool
peak "prgtrim, $mib MiB of text" "$prgtrim" text.prg out.tool
peak "prgtrim, one line of 100 MiB" "$prgtrim" oneline.prg out.tool
peak "prgtally, $mib MiB of text" "$prgtally" text.prg
peak "prgtally, one line of 100 MiB" "$prgtally" oneline.prg
peak "prgtrim -x, $mib MiB of text" "$prgtrim" -x text.prg out.tool
peak "prgtrim -x, one line of 100 MiB" "$prgtrim" -x oneline.prg out.tool
peak "prgtally -x, $mib MiB of text" "$prgtally" -x text.prg
peak "prgtally -x, one line of 100 MiB" "$prgtally" -x oneline.prg
peak "prgtrim -i, the tree" sh -c "cp -r tree work2 && exec $prgtrim -i work2/*"
peak "cat, for scale" cat empty.bin
