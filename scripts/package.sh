#!/usr/bin/env bash
# Builds the Debian source and binary packages of Zentrova and leaves them in dist/
# with the debug symbols, the .buildinfo and the .changes: installs the packaging
# tools and the build dependencies when missing, builds a clean copy of the source
# tree (dpkg-buildpackage writes beside the tree it builds, so the copy keeps that
# inside dist/), then checks the result with lintian. Works from a git checkout and
# from an unpacked source tree alike.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dist="$top/dist"

apt_get() { "$top/scripts/apt-get.sh" "$@"; }

missing=()
for tool in dpkg-dev debhelper lintian desktop-file-utils appstream; do
  dpkg-query -W -f='${Status}' "$tool" 2>/dev/null | grep -q 'install ok installed' || missing+=("$tool")
done
if ((${#missing[@]})); then
  apt_get update
  apt_get install "${missing[@]}"
fi
if ! dpkg-checkbuilddeps "$top/debian/control" 2>/dev/null; then
  apt_get build-dep "$top"
fi

stage="$dist/build"
rm -rf "$stage"
mkdir -p "$stage/zentrova"
if [ "$(git -C "$top" rev-parse --show-toplevel 2>/dev/null)" = "$top" ]; then
  # What git would commit: tracked and new files, none of the ignored build folders.
  git -C "$top" ls-files -z --cached --others --exclude-standard |
    tar -C "$top" --null -T - --ignore-failed-read -cf - | tar -C "$stage/zentrova" -xf -
else
  # An unpacked source tree: all of it but what builds leave behind.
  tar -C "$top" --exclude=./dist --exclude='./build*' --exclude=./.git -cf - . | tar -C "$stage/zentrova" -xf -
fi

export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
(cd "$stage/zentrova" && dpkg-buildpackage -us -uc)

rm -f "$dist"/zentrova_* "$dist"/zentrova-dbgsym_*
mv "$stage"/zentrova_* "$stage"/zentrova-dbgsym_* "$dist/"
rm -rf "$stage"
changes=("$dist"/zentrova_*_"$(dpkg-architecture -qDEB_HOST_ARCH)".changes)
lintian --pedantic --fail-on error,warning,info,pedantic "${changes[0]}"
ls "$dist"/zentrova*
