#!/usr/bin/env bash
# Installs on Debian what building and testing Dabrelle needs, when it is missing.
# Idempotent; runs as root (or through sudo) and needs no display.
set -euo pipefail

# The programs that the scripts, CMake files and tests call, by the package that carries them.
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev googletest   # cmake, ctest, the native tests
  clang-format                                                # the format check
  g++-mingw-w64-i686-posix mingw-w64-i686-dev                 # the Windows build and tests
  g++-mingw-w64-i686-win32                                    # the shipped program
  wine wine32:i386 wine64 fonts-wine                          # wine, wineboot, winepath, wineserver
  xvfb xdotool x11-utils imagemagick                          # Xvfb, xdotool, import and convert
  liblnk-utils                                                # lnkinfo
  python3                                                     # the end-to-end harness
  util-linux coreutils                                        # flock; od, seq, cp
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Wine's 32-bit half comes from the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
echo "setup: installing ${missing[*]}"
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
