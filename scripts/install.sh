#!/bin/sh
# Builds the Debian package (scripts/package.sh) and installs it with apt, which brings in
# what it depends on: the programs, their menu entries, icons, file types and the PSD
# thumbnailer go under /usr.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
deb=$("$top/scripts/package.sh")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -o DPkg::Lock::Timeout=600 "$deb"
echo "Installed $deb"
