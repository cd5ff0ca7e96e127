#!/bin/sh
# Installs what is missing, builds the release programs (windows included) and runs the
# main job: the cutter's window on a picture, or with "mirune" the browser on a folder.
# Usage: scripts/run.sh [PICTURE]
#        scripts/run.sh mirune [FOLDER]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTRIMORA_TESTS=OFF -DTRIMORA_FUZZ=OFF -DTRIMORA_GUI=ON >/dev/null
cmake --build "$top/build/release"
exec "$top/scripts/main-job.sh" "$top/build/release" "$@"
