#!/usr/bin/env bash
# Builds the Debian package of Zentrova and leaves it in dist/: installs the
# packaging tools and the build dependencies when missing, builds a copy of the
# source tree (dpkg-buildpackage writes beside the tree it builds, so the copy keeps
# that inside dist/), then checks the result with lintian.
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
# What git would commit: tracked and new files, none of the ignored build folders.
git -C "$top" ls-files -z --cached --others --exclude-standard |
  tar -C "$top" --null -T - --ignore-failed-read -cf - | tar -C "$stage/zentrova" -xf -

export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
(cd "$stage/zentrova" && dpkg-buildpackage -b -us -uc)

rm -f "$dist"/zentrova_*.deb
mv "$stage"/zentrova_*.deb "$dist/"
rm -rf "$stage"
lintian --fail-on error "$dist"/zentrova_*.deb
ls "$dist"/zentrova_*.deb
