#!/usr/bin/env bash
# Installs what building and testing Tvix needs on Debian 12, where it is missing: the mingw-w64
# cross compilers for 32-bit Windows and, for the companion, 64-bit Windows; 32-bit Wine and, for
# the 64-bit suite, 64-bit Wine beside it; Wine's fonts, Xvfb, ImageMagick, the GoogleTest sources
# and CMake.
set -euo pipefail

packages=(cmake make g++-mingw-w64-i686 g++-mingw-w64-x86-64-posix wine wine32:i386 wine64 fonts-wine
          xvfb x11-utils xauth imagemagick googletest)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "Installing: ${missing[*]}" >&2
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
