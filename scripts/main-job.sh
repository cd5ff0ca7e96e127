#!/bin/sh
# The main job: starts the cutter's window from a build folder on the given picture, or
# on the sample picture of the repository. Without a display it runs on a virtual one.
# Usage: scripts/main-job.sh BUILD_DIR [PICTURE]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
picture=${1:-"$top/samples/harbour.jpg"}
program="$build/cutter/shell/trimora"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a "$program" "$picture"
fi
exec "$program" "$picture"
