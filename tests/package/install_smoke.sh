#!/usr/bin/env bash
# The Debian package as a player gets it: built by scripts/package.sh, installed with
# apt-get, its desktop entry and metadata valid, /usr/games/zentrova started from /
# showing the title with its picture and icon, and after apt-get remove --purge no
# file of it left. Needs root (sudo otherwise); purges the package on any exit.
set -u
top="$(cd "$(dirname "$0")/../.." && pwd)"
game=/usr/games/zentrova

apt_get() { "$top/scripts/apt-get.sh" "$@"; }

. "$top/tests/smoke/x_session.sh"
cleanup() {
  x_session_end
  if dpkg-query -W -f='${Status}' zentrova 2>/dev/null | grep -q installed; then
    apt_get remove --purge zentrova >/dev/null
  fi
}
trap cleanup EXIT

"$top/scripts/package.sh" >"$work/package.log" 2>&1 || fail "the package did not build: $(tail -n 20 "$work/package.log")"
debs=("$top"/dist/zentrova_*.deb)
[ "${#debs[@]}" -eq 1 ] || fail "not one package in dist/: ${debs[*]}"
apt_get install "${debs[0]}" >"$work/install.log" 2>&1 || fail "apt-get install failed: $(tail -n 20 "$work/install.log")"
dpkg -L zentrova >"$work/files" || fail "dpkg does not know the package"

for path in "$game" /usr/share/games/zentrova/pic/title.gif /usr/share/man/man6/zentrova.6.gz \
  /usr/share/icons/hicolor/48x48/apps/zentrova.png /usr/share/icons/hicolor/scalable/apps/zentrova.svg; do
  grep -qx "$path" "$work/files" || fail "the package has no $path"
done
desktop-file-validate /usr/share/applications/invalid.zentrova.Zentrova.desktop || fail "desktop entry"
grep -qx "Exec=$game" /usr/share/applications/invalid.zentrova.Zentrova.desktop || fail "the menu entry does not start $game"
appstreamcli validate --no-net /usr/share/metainfo/invalid.zentrova.Zentrova.metainfo.xml >"$work/appstream.log" ||
  fail "AppStream metadata: $(cat "$work/appstream.log")"

expect_title_from_root

apt_get remove --purge zentrova >"$work/remove.log" 2>&1 || fail "apt-get remove failed: $(tail -n 20 "$work/remove.log")"
dpkg-query -W zentrova >/dev/null 2>&1 && fail "dpkg still knows the package"
while IFS= read -r path; do
  if [ -d "$path" ]; then
    # A folder may stay only while it belongs to another package or holds their files.
    if [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then fail "left behind: $path/"; fi
  elif [ -e "$path" ] || [ -L "$path" ]; then
    fail "left behind: $path"
  fi
done <"$work/files"

echo "package install smoke test passed"
