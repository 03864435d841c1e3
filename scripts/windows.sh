#!/usr/bin/env bash
# Builds the Windows game with Debian's mingw-w64 cross compiler and packs it into
# dist/windows/ (scripts/pack-windows.sh): zentrova-VERSION-win64.zip, to unpack and
# run anywhere, and zentrova-VERSION-setup.exe, an NSIS installer for the current
# user (no admin rights). Installs the cross tools when missing; builds in
# build-windows.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-windows"

packages=(cmake g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis zip fonts-ipafont-gothic wine wine64)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "$top/scripts/apt-get.sh" update
  "$top/scripts/apt-get.sh" install "${missing[@]}"
fi

cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DZENTROVA_WERROR=ON -DBUILD_TESTING=OFF
cmake --build "$build" -j"$(nproc)" --target zentrova

"$top/scripts/pack-windows.sh" "$build" "$top/dist/windows"
