#!/bin/sh
# Times the browser's engine on the shared thumbnail workloads beside Pillow, libvips,
# ImageMagick and GraphicsMagick making the same 96 and 48 cells, in one table.
# Usage: [PEERS=.../peers.sh] bench/browser/run.sh BUILD CORPUS [RESULTS.tsv]
#   BUILD: a Release build with TRIMORA_BENCH=ON; CORPUS: made by ../shared/bench/make-corpus.py
# Each of our rows is one process over one folder: a first visit (catalog built and
# written, "first") or a second one (catalog read, nothing changed, "second"), with one
# decoding worker or one per core. The catalog goes into the corpus folder as ".FolderInf".
set -eu
build=${1:?usage: run.sh BUILD CORPUS [RESULTS.tsv]}
corpus=${2:?usage: run.sh BUILD CORPUS [RESULTS.tsv]}
results=${3:-browser-thumbs.tsv}
here=$(cd "$(dirname "$0")" && pwd)
# The shared workloads live beside the checkout; PEERS names the runner elsewhere.
peers=${PEERS:-"$here/../../../shared/bench/peers.sh"}
prog="$build/bench/browser/mirune_thumbs"
extra=$(mktemp -d)
trap 'rm -rf "$extra"' EXIT
cores=$(nproc)
for set in photos pages-grey pages-bw; do
  n=$(find "$corpus/$set" -maxdepth 1 -type f ! -name '.*' | wc -l)
  for visit in first second; do
    for workers in 1 "$cores"; do
      # Named so that each first visit runs before its second one; items from the number.
      script="$extra/thumbs-$set-${visit}-${workers}w-$n"
      printf '#!/bin/sh\nexec "%s" "$1/%s" %s %s\n' "$prog" "$set" "$visit" "$workers" > "$script"
      chmod +x "$script"
    done
  done
done
SECTIONS=thumbs ONLY='photos|pages' EXTRA="$extra" "$peers" "$corpus" "$results"
