#!/bin/sh
# A fuzzing campaign: builds every fuzz target with coverage over all our libraries, runs
# each named target (every target when none is named) niced for SECONDS of wall time on a
# scratch copy of its corpus, adds to fuzz/corpus/<target>/ the inputs it found that reach
# new coverage (so each campaign starts where the last ended), and adds the run to the
# table in fuzz/README.md. Inputs that crash, leak, hang or run out of memory are kept in
# fuzz/findings/<target>/ and counted as open findings until they are fixed and removed.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]     (SECONDS defaults to 600)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
[ $# -gt 0 ] && shift
case $seconds in '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2; exit 2 ;; esac

"$top/scripts/install-deps.sh"
build="$top/build/fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTRIMORA_SANITIZE=ON -DTRIMORA_FUZZ_COVERAGE=ON -DTRIMORA_TESTS=OFF -DTRIMORA_GUI=OFF >/dev/null

targets="$*"
[ -n "$targets" ] || targets=$(ls "$top/fuzz/corpus")
for target in $targets; do
  [ -d "$top/fuzz/corpus/$target" ] || { echo "no corpus for $target (fuzz/corpus/$target)" >&2; exit 2; }
done
cmake --build "$build" --target $targets

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
for target in $targets; do
  binary="$build/fuzz/$target"
  corpus="$top/fuzz/corpus/$target"
  findings="$top/fuzz/findings/$target"
  mkdir -p "$findings" "$scratch/$target"
  cp "$corpus"/* "$scratch/$target/" 2>/dev/null || true
  echo "== $target: $seconds s"
  # libFuzzer stops at the first finding; go on with a fresh start until the time is used.
  # Its time limit for one input is wall time, which a niced run on a busy machine stretches:
  # a minute tells a real hang from a long wait for the processor.
  started=$(date +%s)
  executions=0
  cpu=0
  while :; do
    left=$((seconds - ($(date +%s) - started)))
    [ "$left" -gt 0 ] || break
    /usr/bin/time -f '%U %S' -o "$scratch/cpu" nice -n 19 "$binary" "$scratch/$target" -max_total_time="$left" \
      -timeout=60 -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 >"$scratch/log" 2>&1 || true
    cpu=$(awk -v c="$cpu" 'END { print c + $1 + $2 }' "$scratch/cpu")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/log" | tail -1)
    executions=$((executions + ${runs:-0}))
    grep -q '^stat::number_of_executed_units' "$scratch/log" && ! grep -q 'ERROR: \|ALARM\|out-of-memory' "$scratch/log" && break
    grep -m1 'ERROR: \|ALARM\|out-of-memory' "$scratch/log" || tail -5 "$scratch/log"
  done
  # The seeds stay as they are (many are named after the case they hold); of the run's
  # inputs only those that reach coverage the seeds do not are added.
  "$binary" -merge=1 -timeout=60 -rss_limit_mb=2048 "$corpus" "$scratch/$target" \
    >"$scratch/merge.log" 2>&1 || { tail -5 "$scratch/merge.log"; exit 1; }
  open=$(find "$findings" -type f | wc -l)
  size=$(du -sk --apparent-size "$corpus" | cut -f1)
  echo "   $executions executions, corpus $(ls "$corpus" | wc -l) files ($size KiB), $open open finding(s)"
  "$top/fuzz/campaign_table.sh" "$top/fuzz/README.md" "$target" "$cpu" "$executions" \
    "$(ls "$corpus" | wc -l) files, $size KiB" "$open"
  rmdir "$findings" 2>/dev/null || true
done
