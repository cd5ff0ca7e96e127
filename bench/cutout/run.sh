#!/bin/sh
# Cuts 100 frames (10 x 10 of 500 x 350) out of an 8000 x 6000 24-bit PNG into JPEG, PNG,
# TIFF, GIF and BMP at 100 %, 50 % and 200 %: trimora-cut with one job and with every
# core, ImageMagick (one convert process, one thread, cropping and writing every frame)
# and libvips (one process over its API, every core). Prints median wall and CPU seconds
# and ratios.
# At 50 % and 200 % each scaled size has two rows. "matched": the peers resize with the
# filter class of ours (area averaging to reduce, bilinear to enlarge): ImageMagick
# -filter Box to reduce and -filter Triangle to enlarge, libvips kernel=linear. "default":
# each peer's own filter (ImageMagick Lanczos to reduce and Mitchell to enlarge, libvips
# lanczos3), which does more work per pixel. Ours is the same run in both rows.
# Usage: bench/cutout/run.sh <build folder>   (Release, with -DTRIMORA_BENCH=ON)
# RUNS (3), TYPES ("jpg png tif gif bmp"), SCALES ("100 50 200") and FILTERS
# ("matched default") narrow the run.
set -eu
build=${1:?usage: run.sh <build folder>}
cut="$build/cutter/tools/trimora_cut/trimora-cut"
make="$build/bench/cutout/make_cutout_workload"
vips_cut="$build/bench/cutout/vips_cut"
for p in "$cut" "$make" "$vips_cut"; do
  [ -x "$p" ] || { echo "no $p: build trimora-cut, make_cutout_workload and vips_cut first" >&2; exit 1; }
done
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }
runs=${RUNS:-3}
cores=$(nproc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make" "$work"
echo "machine: $cores cores, load $(cut -d' ' -f1-3 /proc/loadavg) (shared machine: figures move with the load)"

# ImageMagick: one process, the picture read once, every frame cloned, cropped, scaled
# and written.
magick_script() { # ext percent outdir filter (empty: ImageMagick's default)
  ext=$1 percent=$2 out=$3 filter=$4
  case $ext in
    jpg) opts="-quality 92" prefix="" ;;
    tif) opts="-compress LZW" prefix="" ;;
    bmp) opts="" prefix="bmp3:" ;;
    *) opts="" prefix="" ;;
  esac
  resize=""
  [ "$percent" = 100 ] || resize="${filter:+-filter $filter }-resize $percent%"
  printf '%s' "$work/big.png"
  n=0
  for r in 0 1 2 3 4 5 6 7 8 9; do
    for c in 0 1 2 3 4 5 6 7 8 9; do
      x=$((c * 800 + 150)) y=$((r * 600 + 125))
      printf ' ( +clone -crop 500x350+%d+%d +repage %s %s -write %s%s/f_%03d.%s +delete )' \
        "$x" "$y" "$resize" "$opts" "$prefix" "$out" "$n" "$ext"
      n=$((n + 1))
    done
  done
  printf ' null:\n'
}

. "$(dirname "$0")/../timing.sh"

# The filters of a row: ImageMagick's, libvips's kernel, and the row's label.
row_filters() { # percent kind
  case $2 in
    none) echo "- default none" ;;
    default) echo "- default default" ;;
    matched) if [ "$1" -lt 100 ]; then echo "Box linear matched"; else echo "Triangle linear matched"; fi ;;
  esac
}

echo "seconds: wall (CPU); ratios: peer / ours, above 1 means trimora-cut is faster"
echo "filters: none = crop only; matched = IM Box (reduce) / Triangle (enlarge), vips linear;"
echo "         default = IM Lanczos (reduce) / Mitchell (enlarge), vips lanczos3"
printf '%-4s %5s %-7s | %14s %14s %8s %8s | %14s %14s %8s\n' type scale filters "ours 1 job" "IM 1 thread" \
  wall cpu "ours $cores jobs" "vips $cores thr" wall
for ext in ${TYPES:-jpg png tif gif bmp}; do
  for percent in ${SCALES:-100 50 200}; do
    layout="$work/grid_${ext}_${percent}.wif"
    set -- $(median "$work/o1" "$cut" --layout "$layout" --out "$work/o1" --overwrite always --jobs 1 "$work/big.png")
    one=$1 one_cpu=$2
    set -- $(median "$work/oa" "$cut" --layout "$layout" --out "$work/oa" --overwrite always --jobs "$cores" "$work/big.png")
    all=$1 all_cpu=$2
    scale=$(echo "scale=2; $percent / 100" | bc)
    kinds=${FILTERS:-matched default}
    [ "$percent" != 100 ] || kinds=none
    for kind in $kinds; do
      set -- $(row_filters "$percent" "$kind")
      im_filter=$1 vips_kernel=$2 label=$3
      [ "$im_filter" != - ] || im_filter=""
      magick_script "$ext" "$percent" "$work/im" "$im_filter" > "$work/im.args"
      set -- $(MAGICK_THREAD_LIMIT=1 median "$work/im" sh -c "xargs convert < '$work/im.args'")
      im=$1 im_cpu=$2
      set -- $(median "$work/vi" "$vips_cut" "$work/big.png" "$work/vi" "$ext" "$scale" "$vips_kernel")
      vips=$1 vips_cpu=$2
      printf '%-4s %4s%% %-7s | %6s (%5s) %6s (%5s) %8s %8s | %6s (%5s) %6s (%5s) %8s\n' "$ext" "$percent" \
        "$label" "$one" "$one_cpu" "$im" "$im_cpu" "$(ratio "$im" "$one")" "$(ratio "$im_cpu" "$one_cpu")" \
        "$all" "$all_cpu" "$vips" "$vips_cpu" "$(ratio "$vips" "$all")"
    done
  done
done
