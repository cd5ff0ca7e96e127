#!/bin/sh
# Zoom changes of the cutter's view on an 8000 x 6000 picture: milliseconds of each zoom
# change with its paint, and peak memory against the picture's size. Builds nothing.
# Usage: bench/view/run.sh <build folder>   (configured with -DTRIMORA_BENCH=ON -DTRIMORA_GUI=ON, Release)
set -eu
build=${1:?usage: run.sh <build folder>}
bench="$build/bench/view/view_bench"
[ -x "$bench" ] || { echo "no $bench: build the view_bench target first (GUI on)" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$bench" 8000 6000
