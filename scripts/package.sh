#!/usr/bin/env bash
# Builds the Debian source and binary packages of Zentrova and leaves them in dist/
# with the debug symbols, the .buildinfo and the .changes; run it as a normal user
# (root is needed only to install what is missing, through sudo). It makes the
# upstream tarball from a clean copy of the tree (dpkg-buildpackage writes beside the
# tree it builds, so the copy keeps that inside dist/), builds the packages from it,
# then checks the result with lintian. Works from a git checkout and from an
# unpacked source tree alike. DEB_BUILD_OPTIONS and DEB_BUILD_PROFILES pass through
# (nocheck in both builds without the tests and without what only they need).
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
  apt_get build-dep ${DEB_BUILD_PROFILES:+-P "$DEB_BUILD_PROFILES"} "$top"
fi

version="$(dpkg-parsechangelog -l "$top/debian/changelog" -SVersion)"
upstream="${version%-*}"
# Every date in both tarballs is the changelog's, so that they do not depend on when
# or where the tree was checked out.
SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l "$top/debian/changelog" -STimestamp)"
export SOURCE_DATE_EPOCH

stage="$dist/build"
tree="$stage/zentrova-$upstream"
rm -rf "$stage"
mkdir -p "$tree"
if [ "$(git -C "$top" rev-parse --show-toplevel 2>/dev/null)" = "$top" ]; then
  # What git would commit: tracked and new files, none of the ignored build folders.
  git -C "$top" ls-files -z --cached --others --exclude-standard |
    tar -C "$top" --null -T - --ignore-failed-read -cf - | tar -C "$tree" -xf -
else
  # An unpacked source tree: all of it but what builds leave behind.
  tar -C "$top" --exclude=./dist --exclude='./build*' --exclude=./.git -cf - . | tar -C "$tree" -xf -
fi
# The copy's modes and times follow the user's umask and the checkout: fix them, so
# that the source package is the same whoever builds it.
chmod -R u=rwX,go=rX "$tree"
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# The upstream tarball: the tree without debian/, in name order, owned by root.
tar -C "$stage" --exclude="zentrova-$upstream/debian" --sort=name --format=gnu --numeric-owner --owner=0 --group=0 \
  --mtime="@$SOURCE_DATE_EPOCH" -cf - "zentrova-$upstream" | xz -6 -T1 >"$stage/zentrova_$upstream.orig.tar.xz"

export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
(cd "$tree" && dpkg-buildpackage -us -uc)

rm -f "$dist"/zentrova_* "$dist"/zentrova-dbgsym_*
mv "$stage"/zentrova_* "$stage"/zentrova-dbgsym_* "$dist/"
rm -rf "$stage"
changes=("$dist/zentrova_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes")
lintian --pedantic --fail-on error,warning,info,pedantic "${changes[0]}"
ls "$dist"/zentrova*
