#!/bin/sh
# The main jobs: starts the cutter's window from a build folder on the given picture, or
# on the sample picture of the repository; with "mirune" first, starts the browser on the
# given folder, or on the samples folder. Without a display it runs on a virtual one.
# Usage: scripts/main-job.sh BUILD_DIR [PICTURE]
#        scripts/main-job.sh BUILD_DIR mirune [FOLDER]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
if [ "${1:-}" = mirune ]; then
  shift
  program="$build/browser/shell/mirune"
  target=${1:-"$top/samples"}
else
  program="$build/cutter/shell/trimora"
  target=${1:-"$top/samples/harbour.jpg"}
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a "$program" "$target"
fi
exec "$program" "$target"
