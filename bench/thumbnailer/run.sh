#!/bin/sh
# A file manager's wait for the thumbnail of a large Photoshop document: 256 x 256 PNG
# thumbnails of 6000 x 4000 RGB documents made by trimora-thumbnailer (its stored
# composite through our reader, area averaging), by ImageMagick's convert -thumbnail (the
# engine of the ImageMagick-based thumbnailers; its own filter, and the Box filter, which
# averages areas as ours does) and by vipsthumbnail (libvips reads PSD through ImageMagick;
# its own shrink-then-Lanczos reduction). One thread each. Prints median seconds, peak
# memory and the ratio peer / ours (above 1: ours is faster).
# Usage: bench/thumbnailer/run.sh <build folder> [folder of .psd files]
#   The build folder holds thumbnailer/trimora-thumbnailer (a Release build). Without a
#   folder of documents, bench/psd's generator makes them (configure with
#   -DTRIMORA_BENCH=ON); the shared corpus's psd/ folder (flat, layered) serves as well.
set -eu
build=${1:?usage: run.sh <build folder> [folder of .psd files]}
ours="$build/thumbnailer/trimora-thumbnailer"
[ -x "$ours" ] || { echo "no $ours: build the trimora-thumbnailer target first" >&2; exit 1; }
for tool in hyperfine /usr/bin/convert vipsthumbnail; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/bench-packages.txt)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -ge 2 ]; then
  documents=$2
else
  generator="$build/bench/psd/psd_bench"
  [ -x "$generator" ] || { echo "no $generator: give a folder of .psd files or build psd_bench" >&2; exit 1; }
  documents="$work/documents"
  mkdir "$documents"
  "$generator" generate "$documents" >/dev/null
fi

peak_mb() { # peak resident set in MB of one run of a command
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }'
}
median_s() { # hyperfine JSON -> median seconds
  sed -n 's/.*"median": *\([0-9.e-]*\).*/\1/p' "$1" | head -n 1
}

export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1
printf '%-16s %-38s %9s %8s %9s\n' document tool seconds MB "vs ours"
for file in "$documents"/*.psd; do
  name=$(basename "$file" .psd)
  i=0
  ours_s=""
  for row in "trimora-thumbnailer (area average)|'$ours' -s 256 '$file' '$work/t.png'" \
             "convert -thumbnail (own filter)|/usr/bin/convert '$file[0]' -thumbnail 256x256 '$work/t.png'" \
             "convert -filter Box -thumbnail|/usr/bin/convert '$file[0]' -filter Box -thumbnail 256x256 '$work/t.png'" \
             "vipsthumbnail (own filter)|vipsthumbnail '$file' -s 256 -o '$work/t.png'"; do
    label=${row%%|*}
    command=${row#*|}
    i=$((i + 1))
    hyperfine --warmup 1 --runs 5 --style none --export-json "$work/$i.json" "$command" >/dev/null 2>&1 \
      || { printf '%-16s %-38s %9s\n' "$name" "$label" failed; continue; }
    s=$(median_s "$work/$i.json")
    mb=$(eval peak_mb $command)
    [ -n "$ours_s" ] || ours_s=$s
    awk -v n="$name" -v l="$label" -v s="$s" -v m="$mb" -v o="$ours_s" \
      'BEGIN { printf "%-16s %-38s %9.3f %8s %8.1fx\n", n, l, s, m, s / o }'
  done
done
