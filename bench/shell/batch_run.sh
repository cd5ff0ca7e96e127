#!/bin/sh
# A batch run of the cutter's window over 5 copies of an 8000 x 6000 24-bit PNG, each cut
# into 100 frames of 500 x 350 (JPEG at 50 % or 100 %), from the press of the start
# button to the end of the run, with the peak resident memory of the process. The window
# reads the next picture while it cuts the present one, so two pictures are in memory at
# once. Median of RUNS (3) runs on the offscreen platform.
# Usage: bench/shell/batch_run.sh <build folder>   (Release, -DTRIMORA_BENCH=ON
#        -DTRIMORA_GUI=ON, targets trimora_batch_bench and make_cutout_workload)
# COPIES (5) and JOBS ("jpg_50 jpg_100") narrow the run.
set -eu
build=${1:?usage: batch_run.sh <build folder>}
bench="$build/bench/shell/trimora_batch_bench"
make="$build/bench/cutout/make_cutout_workload"
for p in "$bench" "$make"; do
  [ -x "$p" ] || { echo "no $p: build trimora_batch_bench and make_cutout_workload first" >&2; exit 1; }
done
runs=${RUNS:-3}
copies=${COPIES:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export HOME="$work" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
"$make" "$work" >/dev/null
pictures=""
i=1
while [ "$i" -le "$copies" ]; do
  cp "$work/big.png" "$work/p$i.png"
  pictures="$pictures $work/p$i.png"
  i=$((i + 1))
done
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) (shared machine: figures move with the load)"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%-44s %8s %8s\n' job seconds "peak MB"
for job in ${JOBS:-jpg_50 jpg_100}; do
  : >"$work/times"
  r=0
  while [ "$r" -lt "$runs" ]; do
    rm -rf "$work/out" && mkdir "$work/out"
    # shellcheck disable=SC2086
    "$bench" "$work/grid_$job.wif" "$work/out" $pictures >>"$work/times" 2>/dev/null
    r=$((r + 1))
  done
  printf '%-44s %8s %8s\n' "batch: $copies x 8000x6000 PNG, 100 frames $job" \
    "$(cut -d' ' -f1 "$work/times" | median)" "$(cut -d' ' -f2 "$work/times" | median)"
done
