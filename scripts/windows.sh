#!/usr/bin/env bash
# Builds the Windows game with Debian's mingw-w64 cross compiler and packs it into
# dist/windows/ (scripts/pack-windows.sh): zentrova-VERSION-win64.zip, to unpack and
# run anywhere, and zentrova-VERSION-setup.exe, an NSIS installer for the current
# user (no admin rights). Installs the cross tools when missing (install-deps.sh
# windows); builds in build-windows.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-windows"

"$top/scripts/install-deps.sh" windows

cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DZENTROVA_WERROR=ON -DBUILD_TESTING=OFF
cmake --build "$build" -j"$(nproc)" --target zentrova

"$top/scripts/pack-windows.sh" "$build" "$top/dist/windows"
