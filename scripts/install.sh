#!/bin/sh
# Installs what is missing, builds the release programs, packs them as a Debian package
# (build/release/trimora_VERSION_ARCH.deb, for this machine or any other Debian 12) and
# installs that package with apt: the programs, their menu entries, icons, file types
# and the PSD thumbnailer go under /usr.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTRIMORA_TESTS=OFF -DTRIMORA_FUZZ=OFF -DTRIMORA_GUI=ON >/dev/null
cmake --build "$build"
rm -f "$build"/trimora_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/trimora_*.deb)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -o DPkg::Lock::Timeout=600 "$deb"
echo "Installed $deb"
