#!/bin/sh
# Converts a folder of photos (the shared corpus's photos/: 200 JPEGs of 3000 x 2000) to
# JPEG at 50 %, to PNG at 100 % and to GIF at 50 %: trimora-convert with one job and with
# every core, beside ImageMagick (mogrify on one thread, and convert per file under GNU
# parallel), libvips (vips per file under GNU parallel) and GraphicsMagick (mogrify, one
# thread and OpenMP on every core), all in the same run. Every tool reduces with area
# averaging (ImageMagick and GraphicsMagick "-filter Box", libvips' shrink: a 50 %
# reduction is a 2 x 2 box for all of them), writes JPEG at quality 92 and PNG at zlib
# level 6 with adaptive row filters, and reduces GIF colours with Floyd-Steinberg dithering (ours 236 colours,
# error diffusion; libvips through its quantiser). Prints median wall and CPU seconds
# and the ratios best peer / ours.
# Usage: bench/conversion/run.sh <build folder> <photo folder>
# RUNS (1) and ROWS ("jpg50 png100 gif50") narrow the run.
set -eu
build=${1:?usage: run.sh <build folder> <photo folder>}
photos=${2:?usage: run.sh <build folder> <photo folder>}
tool="$build/cutter/tools/trimora_convert/trimora-convert"
[ -x "$tool" ] || { echo "no $tool: build trimora-convert (Release) first" >&2; exit 1; }
for p in mogrify convert vips gm parallel; do
  command -v $p >/dev/null || { echo "$p is needed (bench-packages.txt)" >&2; exit 1; }
done
runs=${RUNS:-1}
cores=$(nproc)
count=$(ls "$photos"/*.jpg | wc -l)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "machine: $cores cores, load $(cut -d' ' -f1-3 /proc/loadavg) (shared machine: figures move with the load)"
echo "$count photos from $photos; filters matched (area averaging to reduce)"

. "$(dirname "$0")/../timing.sh"
best() { printf '%s\n' "$@" | grep -v nan | sort -n | head -1; }

printf '%-10s | %-22s %6s %7s | %s\n' row tool wall cpu "ratio peer/ours (above 1: ours faster)"
for row in ${ROWS:-jpg50 png100 gif50}; do
  vips_default=
  case $row in
    jpg50) type=3 scale=50 ext=jpg
      im="-filter Box -resize 50% -quality 92" vips_args="resize {} $work/o/{/.}.jpg[Q=92] 0.5 --kernel linear"
      gm="-filter Box -resize 50% -quality 92" ;;
    png100) type=9 scale=100 ext=png
      # libpng's adaptive row filters, as ours, ImageMagick and GraphicsMagick write;
      # libvips writes unfiltered rows unless asked (a bigger file for less work), shown
      # beside it as its own default.
      im="-quality 65 -format png" vips_args="copy {} $work/o/{/.}.png[compression=6,filter=all]"
      vips_default="copy {} $work/o/{/.}.png[compression=6]"
      gm="-quality 65 -format png" ;;
    gif50) type=8 scale=50 ext=gif
      im="-filter Box -resize 50% -dither FloydSteinberg -colors 236 -format gif"
      vips_args="resize {} $work/o/{/.}.gif[dither=1] 0.5 --kernel linear"
      gm="-filter Box -resize 50% -dither -colors 236 -format gif" ;;
  esac
  # One job.
  set -- $(median "$work/o" "$tool" --folder "$photos" --filter JPG --type $type --scale $scale --out "$work/o" --jobs 1)
  ours1=$1; printf '%-10s | %-22s %6s %7s |\n' "$row 1" "trimora-convert 1 job" "$1" "$2"
  set -- $(MAGICK_THREAD_LIMIT=1 median "$work/o" sh -c "mogrify -path '$work/o' $im -format $ext '$photos'/*.jpg")
  im1=$1; printf '%-10s | %-22s %6s %7s |\n' "" "IM mogrify 1 thread" "$1" "$2"
  set -- $(OMP_NUM_THREADS=1 median "$work/o" sh -c "cd '$photos' && gm mogrify -output-directory '$work/o' $gm -format $ext *.jpg")
  gm1=$1; printf '%-10s | %-22s %6s %7s | %s\n' "" "gm mogrify 1 thread" "$1" "$2" "best $(ratio "$(best "$im1" "$gm1")" "$ours1")"
  # Every core.
  set -- $(median "$work/o" "$tool" --folder "$photos" --filter JPG --type $type --scale $scale --out "$work/o" --jobs "$cores")
  oursN=$1; printf '%-10s | %-22s %6s %7s |\n' "$row $cores" "trimora-convert $cores jobs" "$1" "$2"
  set -- $(MAGICK_THREAD_LIMIT=1 median "$work/o" sh -c "ls '$photos'/*.jpg | parallel -j $cores convert {} $im '$work/o/{/.}.$ext'")
  imN=$1; printf '%-10s | %-22s %6s %7s |\n' "" "IM convert, parallel" "$1" "$2"
  set -- $(median "$work/o" sh -c "ls '$photos'/*.jpg | VIPS_CONCURRENCY=1 parallel -j $cores vips $vips_args")
  vipsN=$1; printf '%-10s | %-22s %6s %7s |\n' "" "vips, parallel" "$1" "$2"
  if [ -n "$vips_default" ]; then
    set -- $(median "$work/o" sh -c "ls '$photos'/*.jpg | VIPS_CONCURRENCY=1 parallel -j $cores vips $vips_default")
    printf '%-10s | %-22s %6s %7s | %s\n' "" "vips, its own default" "$1" "$2" "unfiltered rows: not the same work, left out of best"
  fi
  set -- $(OMP_NUM_THREADS=$cores median "$work/o" sh -c "cd '$photos' && gm mogrify -output-directory '$work/o' $gm -format $ext *.jpg")
  gmN=$1; printf '%-10s | %-22s %6s %7s | %s\n' "" "gm mogrify OpenMP" "$1" "$2" "best $(ratio "$(best "$imN" "$vipsN" "$gmN")" "$oursN")"
done
