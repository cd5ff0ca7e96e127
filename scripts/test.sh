#!/bin/sh
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, so the fuzz targets are real libFuzzer binaries)
# and runs every test headless. Long tests (ctest label "long": soak runs of a minute or
# more) run only with --long as the first argument; other arguments go to ctest.
set -eu
long_tests="-LE long"
if [ "${1:-}" = "--long" ]; then
  long_tests=""
  shift
fi
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build="$top/build/test"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTRIMORA_SANITIZE=ON -DTRIMORA_FUZZ=ON >/dev/null
cmake --build "$build"

# A private, clean environment: no display, no user settings, strict sanitizers.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
mkdir -p "$scratch/home/.local/share"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
# A sanitizer's report ends a program with status 86, which no program of ours uses, so a
# test that expects a failing status cannot take a report for it.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=86
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=86
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:exitcode=86"
cd "$build"
ctest --output-on-failure -j "$(nproc)" $long_tests "$@"
