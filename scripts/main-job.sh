#!/bin/sh
# The main job: runs the core demo from a build folder on the given picture (or a sample).
# Usage: scripts/main-job.sh BUILD_DIR [PICTURE]
set -eu
build=$1
shift
out=${TRIMORA_DEMO_OUT:-"$build/demo-output"}
exec "$build/demo/picture-demo" "${1:-}" "$out"
