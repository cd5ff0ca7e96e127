#!/bin/sh
# Installs the build into a scratch prefix, as a user or a package would, and runs each
# installed program from there: the commands do a small real job, the browser makes a
# catalog without a window, and both windowed programs start on the offscreen screen.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# Nothing of the caller's settings or running programs: a home and runtime folder of its own.
mkdir -m 700 "$scratch/runtime"
mkdir -p "$scratch/home/.local/share"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; fail "cmake --install"; exit 1; }

for file in bin/trimora bin/mirune bin/trimora-cut bin/trimora-convert bin/trimora-thumbnailer \
            share/trimora/HT_HelpMsg.txt share/thumbnailers/trimora.thumbnailer; do
  [ -s "$prefix/$file" ] && pass "$file installed" || fail "$file is missing"
done
cmp -s "$prefix/share/trimora/HT_HelpMsg.txt" "$source/cutter/shell/resources/HT_HelpMsg.txt" || fail "help text differs"

# Menu entries, icons of every theme size, file types.
for entry in trimora mirune; do
  desktop-file-validate "$prefix/share/applications/$entry.desktop" && pass "$entry.desktop is valid" \
    || fail "$entry.desktop does not validate"
done
for size in 16 22 24 32 48 64 128 256; do
  for icon in apps/trimora apps/mirune mimetypes/application-x-trimora-layout; do
    png="$prefix/share/icons/hicolor/${size}x$size/$icon.png"
    # bytes 16 to 23 of a PNG are its width and height
    [ "$(od -An -tu4 --endian=big -j 16 -N 8 "$png" 2>/dev/null | tr -s ' ')" = " $size $size" ] \
      || fail "$icon is not a $size x $size PNG"
  done
done
[ -s "$prefix/share/mime/packages/trimora.xml" ] && pass "file types installed" || fail "file types are missing"

# What a desktop makes of the entries: each starts an installed program and shows an
# installed icon, as does the thumbnailer's entry and the layout type.
exec_of() { sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$1"; }
for entry in applications/trimora.desktop applications/mirune.desktop thumbnailers/trimora.thumbnailer; do
  program=$(exec_of "$prefix/share/$entry")
  [ -n "$program" ] && [ -x "$prefix/bin/$program" ] && pass "$entry starts bin/$program" \
    || fail "$entry starts '$program', which is not installed"
done
for icon in $(sed -n 's/^Icon=//p' "$prefix/share/applications/"*.desktop) \
            $(sed -n 's/.*<icon name="\([^"]*\)".*/\1/p' "$prefix/share/mime/packages/trimora.xml"); do
  ls "$prefix/share/icons/hicolor/48x48/"*/"$icon.png" >/dev/null 2>&1 && pass "icon $icon installed" \
    || fail "icon $icon is named but not installed"
done
# The package's trigger compiles the file types into the MIME database; a file it cannot
# parse is left out with no failing status, so look at what came out.
if command -v update-mime-database >/dev/null; then
  mime="$scratch/mime"
  mkdir -p "$mime/packages"
  cp "$prefix/share/mime/packages/trimora.xml" "$mime/packages/"
  update-mime-database "$mime" >"$scratch/mime.log" 2>&1
  if grep -q 'application/x-trimora-layout:\*\.wif$' "$mime/globs2" 2>/dev/null &&
     grep -q '^\[50:application/x-trimora-layout\]' "$mime/magic" 2>/dev/null; then
    pass "the MIME database knows layouts by name and by signature"
  else
    cat "$scratch/mime.log"; fail "update-mime-database did not take the file types"
  fi
else
  echo "skip: no update-mime-database"
fi

# The programs run from the installed tree: a copy in a folder of its own, so nothing of the
# build tree (the help text beside the built program) can stand in for the installed data.
work="$scratch/work"
mkdir -p "$work/pictures"
cp "$source/samples/harbour.jpg" "$work/pictures/harbour.jpg"
cd "$work"

for command in trimora-cut trimora-convert; do
  "$prefix/bin/$command" --help >"$scratch/help.txt" 2>&1 && grep -q "^Usage: $command" "$scratch/help.txt" \
    && pass "$command --help" || fail "$command --help"
done

# A frame layout of one frame (10,10)-(110,90), written as PNG (output type 9) at 100 %.
le32() { printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }
{ le32 0x02214231; le32 1; for word in 1 10 10 110 90 0 100 0 0 10 10 0 0 9 0; do le32 $word; done; } >"$work/one.wif"
"$prefix/bin/trimora-cut" --layout one.wif --pattern cut-\$ --out cuts pictures/harbour.jpg >"$scratch/cut.log" 2>&1
if [ -s cuts/cut-1.png ] && [ "$(head -c 8 cuts/cut-1.png | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] &&
   [ "$(od -An -tu4 --endian=big -j 16 -N 8 cuts/cut-1.png | tr -s ' ')" = " 100 80" ]; then
  pass "trimora-cut wrote a 100 x 80 PNG"
else
  cat "$scratch/cut.log"; ls -l cuts 2>&1; fail "trimora-cut"
fi

"$prefix/bin/trimora-thumbnailer" -s 64 pictures/harbour.jpg thumb.png >"$scratch/thumb.log" 2>&1
if [ "$(od -An -tu4 --endian=big -j 16 -N 8 thumb.png 2>/dev/null | tr -s ' ')" = " 64 42" ]; then
  pass "trimora-thumbnailer wrote a 64 x 42 PNG"
else
  cat "$scratch/thumb.log"; fail "trimora-thumbnailer"
fi

"$prefix/bin/trimora-convert" --type 9 --scale 50 --pattern half --out web pictures/harbour.jpg >"$scratch/convert.log" 2>&1
if [ -s web/half.png ] && [ "$(head -c 4 web/half.png | od -An -tx1 | tr -d ' ')" = 89504e47 ]; then
  pass "trimora-convert wrote a PNG"
else
  cat "$scratch/convert.log"; ls -l web 2>&1; fail "trimora-convert"
fi

# The browser keeps catalogs when its "カタログ保存" setting is on.
mkdir -p "$HOME/.config/QM-KESTREL"
printf '[EDIT_MODE]\nSAVE_MIRUNE=1\n' >"$HOME/.config/QM-KESTREL/Mirune.conf"
"$prefix/bin/mirune" /mt /ipd "$work/pictures" >"$scratch/mirune.log" 2>&1
[ -s "$work/pictures/.FolderInf" ] && pass "mirune /mt made a catalog" || { cat "$scratch/mirune.log"; fail "mirune /mt"; }

# A windowed program that starts well keeps running until it is told to stop; one that
# cannot start (a missing library, plugin or file) ends at once.
for program in "trimora /NOSPLASH $work/pictures/harbour.jpg" "mirune $work/pictures"; do
  set -- $program
  name=$1
  shift
  timeout 8 "$prefix/bin/$name" "$@" >"$scratch/$name.log" 2>&1
  status=$?
  [ $status -eq 124 ] && pass "$name runs on the offscreen screen" || { cat "$scratch/$name.log"; fail "$name ended with $status"; }
done

[ $failures -eq 0 ] && echo "install tree: all checks passed" || echo "install tree: $failures failed"
[ $failures -eq 0 ]
