#!/bin/sh
# Tries the Debian package as a new user would, on a Debian 12 that holds nothing else:
# debootstrap makes a bare bookworm root, apt installs the package there with what it
# declares, an ordinary user runs each installed program from /usr/bin, and apt removes
# the package again. Needs root and a Debian mirror; takes some minutes and about 1 GB
# under /tmp, all removed at the end. A manual check, not part of the test suite.
# Usage: scripts/try-package-on-fresh-debian.sh [DEB [PSD]]
#   DEB  the package to try (default: built by scripts/package.sh)
#   PSD  a Photoshop document for the thumbnailer (default: the first one in
#        ../shared/fixtures/psd-real beside the clone; without one that check is skipped)
# MIRROR=URL picks the Debian mirror; KEEP_ROOT=1 keeps the root for a look around.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "run as root: debootstrap and chroot need it" >&2; exit 2; }
command -v debootstrap >/dev/null ||
  DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 debootstrap >&2

deb=${1:-}
[ -n "$deb" ] || deb=$("$top/scripts/package.sh")
psd=${2:-$(ls "$top"/../shared/fixtures/psd-real/*.psd 2>/dev/null | head -n 1 || true)}
mirror=${MIRROR:-http://deb.debian.org/debian}

scratch=$(mktemp -d /tmp/trimora-fresh.XXXXXX)
root="$scratch/root"
# The root's proc and dev mounts live in a mount namespace of their own (below) and end
# with it; --one-file-system keeps the removal out of anything still mounted regardless.
cleanup() {
  if [ "${KEEP_ROOT:-0}" = 1 ]; then echo "root kept at $root"; else rm -rf --one-file-system "$scratch"; fi
}
trap cleanup EXIT

echo "debootstrap: bookworm (minbase) from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$scratch/debootstrap.log" 2>&1 ||
  { tail -20 "$scratch/debootstrap.log"; exit 1; }
# A fresh installation follows the stable updates and security updates too.
security=${mirror%/debian}/debian-security
[ "$security" != "$mirror/debian-security" ] || security=http://deb.debian.org/debian-security
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
SOURCES

trial="$root/tmp/trial"
mkdir -p "$trial/pictures"
cp "$deb" "$trial/"
cp "$top/samples/harbour.jpg" "$trial/pictures/"
[ -z "$psd" ] || cp "$psd" "$trial/document.psd"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

cat >"$trial/checks.sh" <<'CHECKS'
set -u
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
png_size() { od -An -tu4 --endian=big -j 16 -N 8 "$1" 2>/dev/null | tr -s ' '; }
cd /tmp/trial
export DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8

apt-get update >apt-update.log 2>&1 || { cat apt-update.log; echo "FAIL: apt-get update"; exit 1; }
apt-get install -y ./*.deb >apt-install.log 2>&1 || { tail -40 apt-install.log; echo "FAIL: apt install"; exit 1; }
pass "apt install $(ls *.deb): $(grep -E '^[0-9]+ upgraded' apt-install.log)"
grep -E '^(Need to get|After this operation)' apt-install.log
echo "installed: $(dpkg-query -W -f='${Package} ${Version}, Installed-Size ${Installed-Size} kB' trimora)"
grep -E '^(W|E): ' apt-install.log && fail "apt install printed warnings or errors"

programs="trimora mirune trimora-cut trimora-convert trimora-thumbnailer"
for program in $programs; do
  missing=$(ldd "/usr/bin/$program" | grep 'not found')
  [ -z "$missing" ] && pass "$program: every shared library found" || fail "$program: $missing"
done
for plugin in /usr/lib/*/qt6/plugins/platforms/libqxcb.so /usr/lib/*/qt6/plugins/platforms/libqoffscreen.so; do
  missing=$(ldd "$plugin" 2>&1 | grep 'not found')
  [ -z "$missing" ] && pass "$(basename "$plugin"): every shared library found" || fail "$plugin: $missing"
done
[ -s /usr/share/qt6/translations/qtbase_ja.qm ] && pass "Qt's Japanese translations installed" || fail "no qtbase_ja.qm"
fc-list :lang=ja family | grep -q . && pass "a Japanese font: $(fc-list :lang=ja family | head -n 1)" || fail "no Japanese font"

# Menu entries, file types, thumbnails: what the desktop's own packages make of them.
for entry in trimora mirune; do
  desktop-file-validate "/usr/share/applications/$entry.desktop" && pass "$entry.desktop is valid" \
    || fail "$entry.desktop does not validate"
  grep -q "$entry.desktop" /usr/share/applications/mimeinfo.cache && pass "$entry.desktop in the MIME cache" \
    || fail "update-desktop-database did not list $entry.desktop"
done
grep -q 'application/x-trimora-layout:\*\.wif' /usr/share/mime/globs2 && pass "update-mime-database knows *.wif" \
  || fail "*.wif is not in the MIME database"
grep -q 'application/x-trimora-layout' /usr/share/mime/magic && pass "the layout signature is a magic rule" \
  || fail "no magic rule for layouts"
[ -f /usr/share/thumbnailers/trimora.thumbnailer ] && pass "thumbnailer entry installed" || fail "no thumbnailer entry"
for size in 16 48 256; do
  [ -f "/usr/share/icons/hicolor/${size}x$size/apps/trimora.png" ] || fail "no $size px icon"
done

# An ordinary user runs the programs from their installed paths, in a home of their own.
useradd -m tester
chmod -R a+rX /tmp/trial
runuser -u tester -- sh -s <<'USER' || failures=$((failures + $?))
set -u
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
png_size() { od -An -tu4 --endian=big -j 16 -N 8 "$1" 2>/dev/null | tr -s ' '; }
work=$HOME/work
mkdir -p "$work" && cp -r /tmp/trial/pictures "$work/" && cd "$work"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$HOME/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

for command in trimora-cut trimora-convert; do
  command -v "$command" | grep -qx "/usr/bin/$command" || fail "$command is not /usr/bin/$command on PATH"
  "$command" --help >help.txt 2>&1 && grep -q "^Usage: $command" help.txt && pass "$command --help" \
    || { cat help.txt; fail "$command --help"; }
done

# A layout of two frames, (10,10)-(110,90) as PNG and (20,30)-(220,130) as JPEG, at 100 %.
le32() { printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }
{ le32 0x02214231; le32 2
  for word in 1 10 10 110 90 0 100 0 0 10 10 0 0 9 0; do le32 $word; done
  for word in 1 20 30 220 130 0 100 0 0 20 30 0 0 3 0; do le32 $word; done; } >two.wif
trimora-cut --layout two.wif --pattern 'cut-$' --out cuts pictures/harbour.jpg >cut.log 2>&1
if [ "$(png_size cuts/cut-1.png)" = " 100 80" ] && [ "$(head -c 3 cuts/cut-2.jpg | od -An -tx1 | tr -d ' ')" = ffd8ff ]; then
  pass "trimora-cut cut two frames: $(ls cuts | tr '\n' ' ')"
else
  cat cut.log; ls -l cuts; fail "trimora-cut"
fi

mkdir -p folder && cp pictures/harbour.jpg folder/a.jpg && cp pictures/harbour.jpg folder/b.jpg
trimora-convert --folder folder --type 9 --scale 50 --out web >convert.log 2>&1
converted=$(ls web 2>/dev/null | wc -l)
[ "$converted" -eq 2 ] && pass "trimora-convert converted a folder: $(ls web | tr '\n' ' ')" \
  || { cat convert.log; fail "trimora-convert wrote $converted files"; }

if [ -f /tmp/trial/document.psd ]; then
  trimora-thumbnailer -s 128 /tmp/trial/document.psd psd-thumb.png >thumb.log 2>&1
  size=$(png_size psd-thumb.png)
  set -- $size
  [ $# -eq 2 ] && { [ "$1" -eq 128 ] || [ "$2" -eq 128 ]; } && [ "$1" -le 128 ] && [ "$2" -le 128 ] \
    && pass "trimora-thumbnailer -s 128 on a PSD:$size" || { cat thumb.log; fail "trimora-thumbnailer on a PSD"; }
else
  echo "skip: no PSD for the thumbnailer"
fi

mkdir -p "$HOME/.config/QM-KESTREL"
printf '[EDIT_MODE]\nSAVE_MIRUNE=1\n' >"$HOME/.config/QM-KESTREL/Mirune.conf"
mirune /mt /ipd "$work/pictures" >mirune-mt.log 2>&1
[ -s "$work/pictures/.FolderInf" ] && pass "mirune /mt made a catalog" || { cat mirune-mt.log; fail "mirune /mt"; }

# A windowed program that starts well runs until it is stopped; one that cannot start ends at once.
for program in "trimora /NOSPLASH $work/pictures/harbour.jpg" "mirune $work/pictures"; do
  set -- $program
  name=$1
  timeout 8 "$@" >"$name.log" 2>&1
  status=$?
  [ $status -eq 124 ] && pass "$name runs on the offscreen screen" || fail "$name ended with $status"
  [ -s "$name.log" ] && { echo "$name said:"; cat "$name.log"; }
done
exit $failures
USER

apt-get remove -y trimora >apt-remove.log 2>&1 || { cat apt-remove.log; fail "apt remove"; }
left=$(ls -d /usr/bin/trimora* /usr/bin/mirune /usr/share/trimora /usr/share/thumbnailers/trimora.thumbnailer \
       /usr/share/applications/trimora.desktop /usr/share/icons/hicolor/*/apps/trimora.png 2>/dev/null)
[ -z "$left" ] && pass "apt remove took every file away" || fail "left after apt remove: $left"
grep -q 'wif' /usr/share/mime/globs2 && fail "*.wif still in the MIME database" || pass "the MIME database forgot *.wif"
grep -q 'trimora.desktop' /usr/share/applications/mimeinfo.cache && fail "trimora.desktop still in the MIME cache" \
  || pass "the MIME cache forgot the entries"

[ $failures -eq 0 ] && echo "fresh Debian 12: all checks passed" || echo "fresh Debian 12: $failures failed"
[ $failures -eq 0 ]
CHECKS

# proc (the programs find their own folder through /proc/self/exe) and dev, in a private
# mount namespace: they vanish when the trial ends, however it ends.
unshare --mount --propagation private sh -c '
  mount -t proc proc "$1/proc" && mount --rbind /dev "$1/dev" &&
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb chroot "$1" sh /tmp/trial/checks.sh' sh "$root"
