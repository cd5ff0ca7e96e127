#!/bin/sh
# Builds the benchmarks (Release) and runs every area's jobs side by side with the peers.
# Usage: bench/run.sh [imaging|psd|thumbnailer|cutout|view|shell|conversion|browser ...]   (default: all areas)
# The conversion area needs the shared corpus's photos: PHOTOS=<its photos/ folder>;
# the browser area the whole corpus: CORPUS=<folder made by ../shared/bench/make-corpus.py>.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/install-deps.sh" "$top/scripts/bench-packages.txt"
build="$top/build/bench"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIMORA_BENCH=ON \
  -DTRIMORA_TESTS=OFF -DTRIMORA_FUZZ=OFF -DTRIMORA_GUI=ON >/dev/null
cmake --build "$build"
areas=${*:-"imaging psd thumbnailer cutout view shell conversion browser"}
for area in $areas; do
  echo "== $area"
  case $area in
    imaging) "$build/bench/imaging/imaging_bench" ;;
    conversion)
      if [ -n "${PHOTOS:-}" ]; then "$top/bench/conversion/run.sh" "$build" "$PHOTOS"
      else echo "PHOTOS=<folder of the shared corpus's photos> is needed"; fi ;;
    browser)
      if [ -n "${CORPUS:-}" ]; then "$top/bench/browser/run.sh" "$build" "$CORPUS"
      else echo "CORPUS=<a corpus made by the shared make-corpus.py> is needed"; fi ;;
    *) [ -x "$top/bench/$area/run.sh" ] && "$top/bench/$area/run.sh" "$build" ;;
  esac
done
