#!/usr/bin/env bash
# Times the three tools against the shell tools a user would reach for, on
# inputs this script makes in memory-backed storage, and prints each one's
# median and the ratios. Needs hyperfine, GNU time and mawk:
#   apt-get install hyperfine time mawk
# Usage: bench/run.sh [BUILD_DIR] [RUNS]   (defaults: build, 7)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-7}
work=${BENCH_DIR:-/dev/shm/prgtools-bench}
size=$((256 * 1024 * 1024))
export LC_ALL=C

for tool in hyperfine mawk /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (apt-get install hyperfine time mawk)" >&2; exit 2; }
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

# The inputs: random bytes, and the shipped sample program repeated.
head -c "$size" /dev/urandom > random.bin
sample=$root/examples/invoices.prg
for _ in $(seq 64); do cat "$sample"; done > chunk.prg
while [ "$(stat -c %s text.prg 2>/dev/null || echo 0)" -lt "$size" ]; do cat chunk.prg >> text.prg; done
truncate -s "$size" text.prg
# One line of 100 MiB, for the memory of the line tools.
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

json=$work/times.json
median() { # N -> the median seconds of the Nth command (from 0) in the last export
  awk -v want="$1" '/"median":/ { if (seen++ == want) { sub(/.*"median": /, ""); sub(/,$/, ""); print } }' "$json"
}
prepare='rm -f out.tool out.peer'
compare() { # title, then "name :: command" pairs; the first pair is the tool
  local title=$1; shift
  local names=() commands=()
  for pair in "$@"; do names+=("${pair%% :: *}"); commands+=("${pair#* :: }"); done
  hyperfine --style none --output pipe --runs "$runs" --warmup 1 --export-json "$json" \
    --prepare "$prepare" "${commands[@]}" >/dev/null
  local base; base=$(median 0)
  printf '\n%s\n' "$title"
  for index in "${!commands[@]}"; do
    local seconds; seconds=$(median "$index")
    awk -v name="${names[$index]}" -v s="$seconds" -v b="$base" -v bytes="${bytes:-$size}" 'BEGIN {
      rate = bytes > 0 ? sprintf("%8.0f MB/s", bytes / s / 1e6) : sprintf("%13s", "")
      printf "  %-30s %8.3f s %s   tool/this throughput %6.2f\n", name, s, rate, s / b }'
  done
}
peak() { # label, command...: the largest resident size of one run
  local label=$1; shift
  /usr/bin/time -f '%M' -o peak.txt "$@" >/dev/null 2>&1 || true
  printf '  %-40s %6s KiB\n' "$label" "$(cat peak.txt)"
}

echo "Inputs: ${size} bytes each in $work; medians of $runs runs."

for input in random.bin text.prg; do
  compare "sevenbit on $input" \
    "sevenbit :: $sevenbit $input out.tool" \
    "sevenbit, output exists :: sh -c ': > out.peer; exec $sevenbit $input out.peer'" \
    "dd bs=128K (copy) :: dd if=$input of=out.peer bs=128K status=none" \
    "tr, one table :: sh -c 'exec tr \"$all\" \"$mapped\" < $input > out.peer'"
done

compare "prgtrim on text.prg" \
  "prgtrim :: $prgtrim text.prg out.tool" \
  "prgtrim, output exists :: sh -c ': > out.peer; exec $prgtrim text.prg out.peer'" \
  "prgtrim -x :: $prgtrim -x text.prg out.peer" \
  "sed :: sed -e '/^[[:blank:]]*\\*/d' -e 's/^[[:blank:]]*//' text.prg" \
  "mawk :: mawk '/^[ \\t]*\\*/ { next } { sub(/^[ \\t]+/, \"\"); print }' text.prg" \
  "dd bs=128K (copy) :: dd if=text.prg of=out.peer bs=128K status=none"

compare "prgtally on text.prg" \
  "prgtally :: $prgtally text.prg" \
  "prgtally -x :: $prgtally -x text.prg" \
  "grep -c + wc -l :: sh -c 'grep -c \"^[[:blank:]]*\\*\" text.prg; exec wc -l text.prg'" \
  "mawk :: mawk '/^[ \\t]*\\*/ { c++ } END { print c + 0, NR }' text.prg" \
  "wc -l :: wc -l text.prg"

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
echo "A tree of 2000 files, $bytes bytes in all"
prepare='rm -rf work && cp -r tree work'
compare "in place over the tree" \
  "prgtrim -i, one run :: $prgtrim -i work/*" \
  "sevenbit -i, one run :: $sevenbit -i work/*" \
  "sed -i, one run :: sed -i -e '/^[[:blank:]]*\\*/d' -e 's/^[[:blank:]]*//' work/*" \
  "prgtrim -i, a run per file :: sh -c 'for f in work/*; do $prgtrim -i \"\$f\"; done'" \
  "sevenbit -i, a run per file :: sh -c 'for f in work/*; do $sevenbit -i \"\$f\"; done'"
prepare=:
compare "tally over the tree" \
  "prgtally :: $prgtally tree/*" \
  "wc -l :: wc -l tree/*"
unset bytes
prepare='rm -f out.tool out.peer'

bytes=0
compare "an empty input" \
  "sevenbit :: $sevenbit empty.bin out.tool" \
  "cat :: sh -c 'exec cat empty.bin > out.peer'"

printf '\nPeak resident memory\n'
peak "sevenbit, 256 MiB of random bytes" "$sevenbit" random.bin out.tool
peak "sevenbit, empty input" "$sevenbit" empty.bin out.tool
peak "prgtrim, 256 MiB of text" "$prgtrim" text.prg out.tool
peak "prgtrim, one line of 100 MiB" "$prgtrim" oneline.prg out.tool
peak "prgtally, 256 MiB of text" "$prgtally" text.prg
peak "prgtally, one line of 100 MiB" "$prgtally" oneline.prg
peak "prgtrim -x, 256 MiB of text" "$prgtrim" -x text.prg out.tool
peak "prgtrim -x, one line of 100 MiB" "$prgtrim" -x oneline.prg out.tool
peak "prgtally -x, 256 MiB of text" "$prgtally" -x text.prg
peak "prgtally -x, one line of 100 MiB" "$prgtally" -x oneline.prg
peak "prgtrim -i, the tree" sh -c "cp -r tree work2 && exec $prgtrim -i work2/*"
peak "cat, for scale" cat empty.bin
