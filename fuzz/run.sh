#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 15) from the seed corpus,
# which it copies first so that the repository's corpus stays as it is.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in seven_bit strip tally console_format xbase; do
  cp -r "$here/corpus/$target" "$work/$target"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 "$work/$target" 2>"$work/$target.log" ||
    { tail -n 40 "$work/$target.log"; exit 1; }
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
  echo "fuzz_$target: $runs executions in $seconds s, no crash and no property broken"
done
