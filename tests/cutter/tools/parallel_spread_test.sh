#!/bin/sh
# The README's line that spreads a folder over several machines with GNU parallel, run as
# it stands: only the folder, the hosts and the share size are put in for this machine.
# The union of the shares' outputs must equal one trimora-convert run over the whole
# folder, byte for byte. With `-S :` the shares run here; when an ssh server answers on
# 127.0.0.1 without a password, a second run hands shares to it as well.
# Usage: parallel_spread_test.sh BUILD_DIR_OF_TRIMORA_CONVERT README
set -u
tool_dir=$(cd "$1" && pwd)
readme=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

command -v parallel >/dev/null || { echo "FAIL: GNU parallel is not installed"; exit 1; }
command -v convert >/dev/null || { echo "FAIL: ImageMagick's convert is not installed"; exit 1; }

# The README's line: the lines from "cd /srv/photos" to the first without a trailing "\".
line=$(awk '/^ *cd \/srv\/photos && /{on=1} on{sub(/^ +/, ""); if (sub(/\\$/, "")) {printf "%s", $0} else {print; exit}}' "$readme")
[ -n "$line" ] || { echo "FAIL: the README holds no line starting with 'cd /srv/photos && '"; exit 1; }
echo "README: $line"
case $line in
  *"-S 1/host1,1/host2,1/: "*"-N 200 "*) ;;
  *) echo "FAIL: the README's line no longer has the hosts and share size this test puts in"; exit 1 ;;
esac

# Seven photos of different sizes, so shares of three leave a short last one.
photos="$scratch/photos"
mkdir -p "$photos/scans"
i=1
for size in 64x48 80x60 50x70 120x90 33x33 90x40 45x100; do
  convert -size "$size" "plasma:fractal" -seed "$i" "$photos/scans/scan-$i.jpg" || fail "making scan-$i.jpg"
  i=$((i + 1))
done

# The reference: the line's own trimora-convert options, in one run over the whole folder.
options=$(printf '%s\n' "${line#*trimora-convert }" | sed "s|--out /srv/photos/web|--out $photos/reference|")
(cd "$photos" && PATH="$tool_dir:$PATH" sh -c "trimora-convert $options scans/*.jpg") || fail "the single run failed"
[ "$(ls "$photos/reference" | wc -l)" -eq 7 ] || fail "the single run wrote $(ls "$photos/reference" | wc -l) files, not 7"

# GNU parallel asks once for a citation notice; this home has seen it.
mkdir -p "$HOME/.parallel" && touch "$HOME/.parallel/will-cite"

spread() { # HOSTS LABEL [PARALLEL_OPTION]
  rm -rf "$photos/web"
  run=$(printf '%s\n' "$line" | sed -e "s|/srv/photos|$photos|g" -e "s|-S 1/host1,1/host2,1/: |-S $1 ${3:-}|" \
                                    -e "s|-N 200 |-N 3 |")
  if PATH="$tool_dir:$PATH" sh -c "$run"; then
    if diff -r "$photos/reference" "$photos/web" >/dev/null; then
      pass "$2: the shares' outputs equal the single run's, byte for byte"
    else
      fail "$2: the shares' outputs differ from the single run's"; diff -r "$photos/reference" "$photos/web"
    fi
  else
    fail "$2: the README's line failed: $run"
  fi
}

spread "1/:" "this machine in shares of 3"

if ssh -o BatchMode=yes -o ConnectTimeout=3 -o StrictHostKeyChecking=no 127.0.0.1 true 2>/dev/null; then
  # A real host has trimora-convert installed; this one finds the build's through PATH.
  spread "1/127.0.0.1,1/:" "ssh to 127.0.0.1 and this machine in shares of 3" "--env PATH "
else
  echo "skipped: no ssh server answers on 127.0.0.1 without a password"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all passed"
