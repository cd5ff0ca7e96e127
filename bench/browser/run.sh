#!/bin/sh
# Times the browser's engine on the shared thumbnail workloads beside Pillow, libvips,
# ImageMagick and GraphicsMagick making the same 96 and 48 cells, in one table.
# Usage: [PEERS=.../peers.sh] [ONLY=photos] bench/browser/run.sh BUILD CORPUS [RESULTS.tsv]
#   BUILD: a Release build with TRIMORA_BENCH=ON; CORPUS: made by ../shared/bench/make-corpus.py
# Each of our rows is one process over one folder: a first visit (catalog built and
# written, "first") or a second one (catalog read, nothing changed, "second"), with one
# decoding worker or one per core. The catalog goes into the corpus folder as ".FolderInf".
# The window rows ("window-first", "window-second") start the whole program offscreen on
# the photos as a user does and end at its first paint showing thumbnails; afterwards the
# time to page through the whole list, each page painted, is printed on its own.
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
  n=$(find -L "$corpus/$set" -maxdepth 1 -type f ! -name '.*' | wc -l)
  for visit in first second; do
    for workers in 1 "$cores"; do
      # Named so that each first visit runs before its second one; items from the number.
      script="$extra/thumbs-$set-${visit}-${workers}w-$n"
      printf '#!/bin/sh\nexec "%s" "$1/%s" %s %s\n' "$prog" "$set" "$visit" "$workers" > "$script"
      chmod +x "$script"
    done
  done
done
window="$build/bench/browser/mirune_window_bench"
if [ -x "$window" ]; then
  n=$(find -L "$corpus/photos" -maxdepth 1 -type f ! -name '.*' | wc -l)
  for visit in first second; do
    script="$extra/thumbs-photos-window-${visit}-$n"
    {
      printf '#!/bin/sh\nset -e\n'
      [ "$visit" = second ] || printf 'rm -f "$1/photos/.FolderInf"\n'
      # A profile of its own that keeps catalogs, no screen: the user's settings are
      # never touched.
      printf 'export HOME="%s/home" QT_QPA_PLATFORM=offscreen\n' "$extra"
      printf 'mkdir -p "$HOME/.config/QM-KESTREL"\n'
      printf 'printf "[EDIT_MODE]\\nSAVE_MIRUNE=1\\n" > "$HOME/.config/QM-KESTREL/Mirune.conf"\n'
      printf 'exec "%s" "$(date +%%s%%N)" "$1/photos"\n' "$window"
    } > "$script"
    chmod +x "$script"
  done
fi
SECTIONS=thumbs ONLY=${ONLY:-'photos|pages'} EXTRA="$extra" "$peers" "$corpus" "$results"
if [ -x "$window" ]; then
  echo "paging through the list of $n photos, each page painted (catalog read):"
  HOME="$extra/home" QT_QPA_PLATFORM=offscreen "$window" "$(date +%s%N)" "$corpus/photos" >/dev/null
  HOME="$extra/home" QT_QPA_PLATFORM=offscreen "$window" "$(date +%s%N)" "$corpus/photos" scroll |
    awk '{ printf "  first thumbnails %s s, peak %s MB, %s pages in %s s\n", $1, $2, $4, $3 }'
fi
