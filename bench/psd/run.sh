#!/bin/sh
# Opens 6000 x 4000 RGB documents into a whole picture: PackBits and raw composites, the
# PackBits one with 20 layers, and the same layered document saved without a composite,
# whose layers are composed. Ours is the cutter's own opening of a file (the picture
# loader builds the picture the cutter cuts from; the layered documents' channels decoded
# and checked on the way). ImageMagick reads the document into its image (composing the
# layers itself where the file has no composite) and writes the raw pixels to /dev/null;
# libvips reads it (through ImageMagick) and averages every pixel. One thread each.
# Prints median seconds, peak memory and the ratios peer / ours, then how the composed
# document compares with reading the same layers' stored composite, against the picture's
# own size in memory. Builds nothing.
# Usage: bench/psd/run.sh <build folder>   (configured with -DTRIMORA_BENCH=ON, Release)
# RUNS (5) sets the runs per median.
set -eu
build=${1:?usage: run.sh <build folder>}
bench="$build/bench/psd/psd_bench"
[ -x "$bench" ] || { echo "no $bench: build the psd_bench target first" >&2; exit 1; }
for tool in hyperfine convert vips; do
  command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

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
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1
picture_mb=$(awk 'BEGIN { printf "%.0f", 6000 * 4000 * 3 / 1048576 }')
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) (shared machine: figures move with the load)"
echo "the picture itself: ${picture_mb} MB (6000 x 4000, 24 bits)"
printf '%-26s %8s %8s %8s %8s %8s %8s %8s %8s %9s\n' document "ours s" "IM s" "vips s" "ours MB" "IM MB" "vips MB" \
  "file MB" "IM/ours" "vips/ours"
for name in rgb_packbits rgb_raw rgb_layered rgb_layered_no_composite; do
  file="$work/$name.psd"
  hyperfine --warmup 1 --runs "$runs" --style none \
    --export-json "$work/$name.ours.json" "'$bench' open '$file'" >/dev/null
  hyperfine --warmup 1 --runs "$runs" --style none \
    --export-json "$work/$name.im.json" "convert '$file[0]' -depth 8 rgb:/dev/null" >/dev/null
  hyperfine --warmup 1 --runs "$runs" --style none \
    --export-json "$work/$name.vips.json" "vips avg '$file'" >/dev/null
  ours=$(median_s "$work/$name.ours.json")
  im=$(median_s "$work/$name.im.json")
  vips=$(median_s "$work/$name.vips.json")
  ours_mb=$(peak_mb "$bench" open "$file")
  im_mb=$(peak_mb convert "$file[0]" -depth 8 rgb:/dev/null)
  vips_mb=$(peak_mb vips avg "$file")
  file_mb=$(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.0f", b / 1048576 }')
  echo "$name $ours $ours_mb" >> "$work/ours.txt"
  awk -v n="$name" -v o="$ours" -v i="$im" -v v="$vips" -v om="$ours_mb" -v imm="$im_mb" -v vm="$vips_mb" \
    -v fm="$file_mb" 'BEGIN { printf "%-26s %8.3f %8.3f %8.3f %8s %8s %8s %8s %7.1fx %8.1fx\n",
                               n, o, i, v, om, imm, vm, fm, i / o, v / o }'
done
awk -v p="$picture_mb" '
  $1 == "rgb_layered" { s = $2; m = $3 }
  $1 == "rgb_layered_no_composite" { c = $2; cm = $3 }
  END { printf "composed without a composite: %.2fx the time of reading the stored composite of the same layers; peak memory %.2fx the picture (%.2fx with the composite)\n",
               c / s, cm / p, m / p }' "$work/ours.txt"
