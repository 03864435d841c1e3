#!/usr/bin/env bash
# Packs a Windows build of Zentrova into DIST (dist/windows unless given):
# zentrova-VERSION-win64.zip, to unpack and run anywhere, and
# zentrova-VERSION-setup.exe, an NSIS installer for the current user (no admin
# rights). scripts/windows.sh builds and calls it; the Windows tests pack their own
# build with it.
#   scripts/pack-windows.sh BUILD [DIST]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
dist="${2:-$top/dist/windows}"
version="$(sed -n 's/^project(Zentrova VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")"

# What the game needs beside it: its data, its font and the licences.
stage="$dist/zentrova-$version"
rm -rf "$stage"
mkdir -p "$stage/fonts"
cp "$build/zentrova.exe" "$stage/"
cp -r "$top/data/pic" "$top/data/bgm" "$top/data/wav" "$stage/"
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
