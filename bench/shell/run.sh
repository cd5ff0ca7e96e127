#!/bin/sh
# From the command line to the first painted frame of trimora's window on an 8000 x 6000
# JPEG, with peak memory; beside it ImageMagick and libvips decoding the same file and
# reducing it to the window's size (what a viewer does before it can paint). Median of 5
# runs. Builds its own Release folder with the windows (the other areas build without).
# Usage: bench/shell/run.sh [<ignored build folder>]
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build/bench-shell"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIMORA_BENCH=ON \
  -DTRIMORA_TESTS=OFF -DTRIMORA_FUZZ=OFF -DTRIMORA_GUI=ON >/dev/null
cmake --build "$build" --target trimora_start_bench >/dev/null
bench="$build/bench/shell/trimora_start_bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export HOME="$work" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1

# An 8000 x 6000 photograph-like JPEG: the repository's sample enlarged, with grain so
# that it compresses like a photograph, quality 90.
convert "$top/samples/harbour.jpg" -resize 8000x6000! -attenuate 0.4 +noise Gaussian \
  -quality 90 "$work/big.jpg"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ms_of() { # seconds of one command as measured by /usr/bin/time, with peak MB
  /usr/bin/time -f '%e %M' "$@" 2>&1 >/dev/null | tail -n 1
}

: >"$work/ours"
for i in 1 2 3 4 5; do
  "$bench" "$(date +%s%N)" "$work/big.jpg" >>"$work/ours" 2>/dev/null
done
ours_s=$(cut -d' ' -f1 "$work/ours" | median)
ours_mb=$(cut -d' ' -f2 "$work/ours" | median)

: >"$work/im"; : >"$work/vips"
for i in 1 2 3 4 5; do
  ms_of convert "$work/big.jpg" -resize 660x440 "$work/im.ppm" >>"$work/im"
  ms_of vipsthumbnail "$work/big.jpg" --size 660x440 -o "$work/vips.ppm" >>"$work/vips"
done
im_s=$(cut -d' ' -f1 "$work/im" | median); im_mb=$(($(cut -d' ' -f2 "$work/im" | median) / 1024))
vips_s=$(cut -d' ' -f1 "$work/vips" | median); vips_mb=$(($(cut -d' ' -f2 "$work/vips" | median) / 1024))

printf '%-40s %8s %8s\n' job seconds "peak MB"
printf '%-40s %8s %8s\n' "trimora: command line to first paint" "$ours_s" "$ours_mb"
printf '%-40s %8s %8s\n' "ImageMagick: decode + fit to window" "$im_s" "$im_mb"
printf '%-40s %8s %8s\n' "vipsthumbnail: decode + fit to window" "$vips_s" "$vips_mb"
awk -v o="$ours_s" -v i="$im_s" -v v="$vips_s" 'BEGIN { printf "ratios: ImageMagick/ours %.2fx, libvips/ours %.2fx\n", i / o, v / o }'
