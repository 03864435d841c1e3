#!/usr/bin/env bash
# Builds the Windows game with Debian's mingw-w64 cross compiler and packs it into
# dist/windows/: zentrova-VERSION-win64.zip, to unpack and run anywhere, and
# zentrova-VERSION-setup.exe, an NSIS installer for the current user (no admin
# rights). Installs the cross tools when missing. The build folder is build-windows
# unless ZENTROVA_WINDOWS_BUILD names another.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZENTROVA_WINDOWS_BUILD:-$top/build-windows}"
dist="$top/dist/windows"
version="$(sed -n 's/^project(Zentrova VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")"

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

# What the game needs beside it: its data, its font and the licences.
stage="$dist/zentrova-$version"
rm -rf "$stage"
mkdir -p "$stage"
cp "$build/zentrova.exe" "$stage/"
cp -r "$top/data/pic" "$top/data/bgm" "$top/data/wav" "$stage/"
mkdir "$stage/fonts"
cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$stage/fonts/"
# Debian's copyright file holds the IPA Font License in full.
cp /usr/share/doc/fonts-ipafont-gothic/copyright "$stage/fonts/IPA_Font_License.txt"
cp "$top/LICENSE" "$stage/LICENSE.txt"

zip="$dist/zentrova-$version-win64.zip"
rm -f "$zip"
(cd "$dist" && zip -q -r -X "$zip" "zentrova-$version")

setup="$dist/zentrova-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup" "$top/desktop/windows/zentrova.nsi"
rm -rf "$stage"
ls -l "$zip" "$setup"
