#!/bin/sh
# Opens 6000 x 4000 RGB documents (PackBits and raw data, and the PackBits one with 20
# layers) into a whole picture: ours is the cutter's own opening of a file (the picture
# loader builds the picture the cutter cuts from, the layered document's channels decoded
# and checked on the way), ImageMagick reads the composite into its image and writes the
# raw pixels to /dev/null (one thread). Prints median seconds, peak memory and the ratio
# ImageMagick / ours. Builds nothing.
# Usage: bench/psd/run.sh <build folder>   (configured with -DTRIMORA_BENCH=ON, Release)
# RUNS (5) sets the runs per median.
set -eu
build=${1:?usage: run.sh <build folder>}
bench="$build/bench/psd/psd_bench"
[ -x "$bench" ] || { echo "no $bench: build the psd_bench target first" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" generate "$work"

# peak resident set in MB of one run of a command
peak_mb() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }'
}

median_s() { # hyperfine JSON -> median seconds
  sed -n 's/.*"median": *\([0-9.e-]*\).*/\1/p' "$1" | head -n 1
}

runs=${RUNS:-5}
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) (shared machine: figures move with the load)"
printf '%-18s %10s %12s %10s %12s %9s %9s\n' document "ours s" "ImageMagick s" "ours MB" "IM MB" "file MB" "IM/ours"
for name in rgb_packbits rgb_raw rgb_layered; do
  file="$work/$name.psd"
  hyperfine --warmup 1 --runs "$runs" --style none \
    --export-json "$work/$name.ours.json" "'$bench' open '$file'" >/dev/null
  hyperfine --warmup 1 --runs "$runs" --style none \
    --export-json "$work/$name.im.json" "convert '$file[0]' -depth 8 rgb:/dev/null" >/dev/null
  ours=$(median_s "$work/$name.ours.json")
  im=$(median_s "$work/$name.im.json")
  ours_mb=$(peak_mb "$bench" open "$file")
  im_mb=$(peak_mb convert "$file[0]" -depth 8 rgb:/dev/null)
  file_mb=$(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.0f", b / 1048576 }')
  awk -v n="$name" -v o="$ours" -v i="$im" -v om="$ours_mb" -v imm="$im_mb" -v fm="$file_mb" \
    'BEGIN { printf "%-18s %10.3f %12.3f %10s %12s %9s %8.1fx\n", n, o, i, om, imm, fm, i / o }'
done
