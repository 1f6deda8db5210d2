#!/usr/bin/env bash
# Times the Windows programs under Wine against the same programs built for
# Linux, in interleaved rounds (bench/rounds.sh), on 512 MiB inputs: Wine is
# not Windows, and each run includes starting the program under Wine, so the
# ratios are for scale; the C runtime's slow paths under Wine (its memchr
# is a byte-at-a-time loop) show in them. Needs python3 and Wine
# (apt-get install python3 wine64), the native build and the Windows build
# (sh scripts/build-windows.sh).
# Usage: bench/windows.sh [WINDOWS_BUILD_DIR] [NATIVE_BUILD_DIR] [ROUNDS]
#        (defaults: build-win, build, 11; 11 at least)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-win}" && pwd)
native=$(cd "${2:-$root/build}" && pwd)
rounds=${3:-11}
[ "$rounds" -ge 11 ] || { echo "bench: at least 11 rounds, for a median with quartiles" >&2; exit 2; }
work=${BENCH_DIR:-/dev/shm/prgtools-windows-bench}
mib=${BENCH_MIB:-512}
size=$((mib * 1024 * 1024))
wine=/usr/lib/wine/wine64
export LC_ALL=C WINEPREFIX=$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=

command -v python3 >/dev/null || { echo "bench: python3 is missing (apt-get install python3)" >&2; exit 2; }
[ -x "$wine" ] || { echo "bench: $wine is missing (apt-get install wine64)" >&2; exit 2; }
for tool in sevenbit prgtrim prgtally; do
  [ -f "$build/$tool/$tool.exe" ] || { echo "bench: $build/$tool/$tool.exe is not built (sh scripts/build-windows.sh)" >&2; exit 2; }
  [ -x "$native/$tool/$tool" ] || { echo "bench: $native/$tool/$tool is not built (cmake --build $native)" >&2; exit 2; }
done

mkdir -p "$work" "$WINEPREFIX"
# One wineserver for every run, so that no run pays for starting it.
server=$(dirname "$wine")/wineserver
"$server" -p60 2>/dev/null || true
"$wine" wineboot --init </dev/null >/dev/null 2>&1
trap '"$server" -k 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
# shellcheck source=bench/rounds.sh
. "$root/bench/rounds.sh"

head -c "$size" /dev/urandom > random.bin
python3 "$root/bench/xbase_text.py" text.prg "$mib"

echo "Inputs: ${size} bytes each in $work; $rounds interleaved rounds."
prepare='rm -f out.bin'
bytes=$size
compare "prgtally under Wine, against prgtally native" \
  "prgtally.exe :: $wine $build/prgtally/prgtally.exe text.prg" \
  "prgtally :: $native/prgtally/prgtally text.prg"
compare "prgtrim under Wine, against prgtrim native" \
  "prgtrim.exe :: $wine $build/prgtrim/prgtrim.exe text.prg out.bin" \
  "prgtrim :: $native/prgtrim/prgtrim text.prg out.bin"
compare "sevenbit under Wine, against sevenbit native" \
  "sevenbit.exe :: $wine $build/sevenbit/sevenbit.exe random.bin out.bin" \
  "sevenbit :: $native/sevenbit/sevenbit random.bin out.bin"
bytes=0
compare "starting under Wine (the banner), against starting natively" \
  "sevenbit.exe '#' :: $wine $build/sevenbit/sevenbit.exe '#'" \
  "sevenbit '#' :: $native/sevenbit/sevenbit '#'"
