#!/usr/bin/env bash
# Times the Windows programs under Wine on 64 MiB inputs, next to dd copying
# the same file under Linux, for scale only: Wine is not Windows, and each
# run includes starting the program under Wine (the banner's run shows what
# that costs). Prints each command's median and its throughput. Needs
# hyperfine and Wine (apt-get install hyperfine wine64) and the Windows build
# (sh scripts/build-windows.sh).
# Usage: bench/windows.sh [WINDOWS_BUILD_DIR] [RUNS]   (defaults: build-win, 7)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-win}" && pwd)
runs=${2:-7}
work=${BENCH_DIR:-/dev/shm/prgtools-windows-bench}
size=$((64 * 1024 * 1024))
wine=/usr/lib/wine/wine64
export LC_ALL=C WINEPREFIX=$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=

command -v hyperfine >/dev/null || { echo "bench: hyperfine is missing (apt-get install hyperfine)" >&2; exit 2; }
[ -x "$wine" ] || { echo "bench: $wine is missing (apt-get install wine64)" >&2; exit 2; }
for tool in sevenbit prgtrim prgtally; do
  [ -f "$build/$tool/$tool.exe" ] || { echo "bench: $build/$tool/$tool.exe is not built (sh scripts/build-windows.sh)" >&2; exit 2; }
done

mkdir -p "$work" "$WINEPREFIX"
# One wineserver for every run, so that no run pays for starting it.
server=$(dirname "$wine")/wineserver
"$server" -p60 2>/dev/null || true
"$wine" wineboot --init </dev/null >/dev/null 2>&1
trap '"$server" -k 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

head -c "$size" /dev/urandom > random.bin
for _ in $(seq 64); do cat "$root/examples/invoices.prg"; done > chunk.prg
while [ "$(stat -c %s text.prg 2>/dev/null || echo 0)" -lt "$size" ]; do cat chunk.prg >> text.prg; done
truncate -s "$size" text.prg

json=$work/times.json
hyperfine --style none --output pipe --runs "$runs" --warmup 1 --export-json "$json" --prepare 'rm -f out.bin' \
  "dd if=random.bin of=out.bin bs=128K status=none" \
  "$wine $build/sevenbit/sevenbit.exe random.bin out.bin" \
  "$wine $build/prgtrim/prgtrim.exe text.prg out.bin" \
  "$wine $build/prgtally/prgtally.exe text.prg" \
  "$wine $build/sevenbit/sevenbit.exe '#'" >/dev/null
awk -v size="$size" '
  /"command":/ { sub(/.*"command": "/, ""); sub(/",$/, ""); command = $0; sub(/.*\//, "", command) }
  /"median":/ { sub(/.*"median": /, ""); sub(/,$/, "");
    if (command ~ /#/) printf "%-45s %8.3f s (start-up and the banner)\n", command, $0
    else printf "%-45s %8.3f s %8.0f MiB/s\n", command, $0, size / 1048576 / $0 }' "$json"
