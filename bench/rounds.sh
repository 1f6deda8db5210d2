# Timing in interleaved rounds, sourced by run.sh and windows.sh. The machine
# is shared and its speed drifts from minute to minute, so commands are never
# timed back to back: each round runs every command of a comparison once, in
# an order that turns by one place each round, and a ratio is taken between
# runs of the same round. What is printed is each ratio's median over the
# rounds, with its quartiles and its range beside it.
#
# compare TITLE ENTRY...  with each ENTRY "name :: command" or
# "name :: preparation ;; command"; the first entry is the tool that every
# other is set against. A preparation (default: $prepare) runs untimed
# before every run of its command. $rounds rounds; $bytes sets the bytes
# a run reads, for its throughput (0: none shown).

rounds=${rounds:-11}
prepare=${prepare:-:}

# Microseconds since the epoch, from bash's own clock (no process started).
now() { local t=$EPOCHREALTIME; echo "${t/[.,]/}"; }

# Median, quartiles and range of the numbers on standard input.
spread() {
  sort -g | awk '{ v[NR] = $1 } END {
    n = NR
    lo = v[int((n + 3) / 4)]; hi = v[n + 1 - int((n + 3) / 4)]
    med = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    printf "%.6g %.6g %.6g %.6g %.6g\n", med, lo, hi, v[1], v[n] }'
}

compare() {
  local title=$1; shift
  local names=() preparations=() commands=()
  local entry rest
  for entry in "$@"; do
    names+=("${entry%% :: *}")
    rest=${entry#* :: }
    if [[ $rest == *" ;; "* ]]; then
      preparations+=("${rest%% ;; *}"); commands+=("${rest#* ;; }")
    else
      preparations+=("$prepare"); commands+=("$rest")
    fi
  done
  local count=${#commands[@]} times=$work/round-times.txt
  : > "$times"
  local round step index start
  for ((round = 0; round < rounds; round++)); do
    for ((step = 0; step < count; step++)); do
      index=$(((step + round) % count))
      eval "${preparations[$index]}" >/dev/null 2>&1 </dev/null
      start=$(now)
      eval "${commands[$index]}" >/dev/null 2>&1 </dev/null || true
      echo "$round $index $(($(now) - start))" >> "$times"
    done
  done
  printf '\n%s (%d rounds)\n' "$title" "$rounds"
  local tool_seconds
  tool_seconds=$(awk '$2 == 0 { print $3 / 1e6 }' "$times" | spread | cut -d' ' -f1)
  awk -v name="${names[0]}" -v s="$tool_seconds" -v bytes="${bytes:-0}" 'BEGIN {
    rate = bytes > 0 ? sprintf("%6.0f MB/s", bytes / s / 1e6) : ""
    printf "  %-34s %7.3f s %s (median time)\n", name, s, rate }'
  for ((index = 1; index < count; index++)); do
    # The peer's time over the tool's in the same round: the tool's speed
    # as a share of the peer's.
    awk -v i="$index" '$2 == 0 { tool[$1] = $3 } $2 == i { peer[$1] = $3 }
      END { for (r in tool) print peer[r] / tool[r] }' "$times" | spread |
      awk -v name="${names[$index]}" '{
        printf "  %-34s ratio %5.2f  quartiles %.2f-%.2f  range %.2f-%.2f\n", name, $1, $2, $3, $4, $5 }'
  done
}
