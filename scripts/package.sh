#!/bin/sh
# Installs what is missing, builds the release programs and packs them as a Debian package
# for any Debian 12 machine; prints the package's path (build/release/trimora_VERSION_ARCH.deb).
# The build's own output goes to stderr, so callers can take the path from stdout.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" >&2
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTRIMORA_TESTS=OFF -DTRIMORA_FUZZ=OFF -DTRIMORA_GUI=ON >/dev/null
cmake --build "$build" >&2
rm -f "$build"/trimora_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/trimora_*.deb
