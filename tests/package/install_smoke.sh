#!/usr/bin/env bash
# The Debian package as a player gets it: built by scripts/package.sh, installed with
# apt-get, its desktop entry and metadata valid, /usr/games/zentrova started from /
# showing the title with its picture and icon, its autopkgtest (debian/tests) passing
# against it, and after apt-get remove --purge no file of it left. Needs root (sudo
# otherwise). A zentrova the user installed is never touched: the built package is
# then unpacked into a scratch root, started there and given the same tests.
set -u
top="$(cd "$(dirname "$0")/../.." && pwd)"

apt_get() { "$top/scripts/apt-get.sh" "$@"; }

. "$top/tests/smoke/x_session.sh"
we_installed=""
cleanup() {
  x_session_end
  [ -n "$we_installed" ] && apt_get remove --purge zentrova >/dev/null
}
trap cleanup EXIT

installed() { dpkg-query -W -f='${Status}' zentrova 2>/dev/null | grep -q 'install ok installed'; }

"$top/scripts/package.sh" >"$work/package.log" 2>&1 || fail "the package did not build: $(tail -n 20 "$work/package.log")"
debs=("$top"/dist/zentrova_*.deb)
[ "${#debs[@]}" -eq 1 ] || fail "not one package in dist/: ${debs[*]}"

# expect_files ROOT: the package's own files are there under ROOT, menu entry and metadata valid
expect_files() {
  local root=$1 path
  for path in /usr/games/zentrova /usr/share/games/zentrova/pic/title.gif /usr/share/man/man6/zentrova.6.gz \
    /usr/share/doc/zentrova/README.md.gz /usr/share/doc/zentrova/copyright \
    /usr/share/icons/hicolor/48x48/apps/zentrova.png /usr/share/icons/hicolor/scalable/apps/zentrova.svg; do
    grep -qx "$path" "$work/files" || fail "the package has no $path"
    [ -e "$root$path" ] || fail "$root$path is missing"
  done
  local entry="$root/usr/share/applications/invalid.zentrova.Zentrova.desktop"
  desktop-file-validate "$entry" || fail "desktop entry"
  grep -qx "Exec=/usr/games/zentrova" "$entry" || fail "the menu entry does not start /usr/games/zentrova"
  appstreamcli validate --no-net "$root/usr/share/metainfo/invalid.zentrova.Zentrova.metainfo.xml" >"$work/appstream.log" ||
    fail "AppStream metadata: $(cat "$work/appstream.log")"
}

# autopkgtest_unpacked ROOT: the scripts of debian/tests, run as autopkgtest runs them
# (from the source tree) on the game under ROOT.
autopkgtest_unpacked() {
  local name
  for name in $(sed -n 's/^Tests: //p' "$top/debian/tests/control"); do
    (cd "$top" && ZENTROVA_GAME="$1/usr/games/zentrova" "debian/tests/$name") >"$work/autopkgtest.log" 2>&1 ||
      fail "autopkgtest $name: $(tail -n 20 "$work/autopkgtest.log")"
  done
}

if installed; then
  echo "zentrova is installed on this machine: leaving it alone, checking the built package unpacked into a scratch root"
  root="$work/root"
  dpkg-deb -x "${debs[0]}" "$root" || fail "dpkg-deb cannot unpack ${debs[0]}"
  dpkg-deb -c "${debs[0]}" | awk '{print substr($6, 2)}' | sed 's#/$##' >"$work/files"
  expect_files "$root"
  game="$root/usr/games/zentrova"
  expect_title_from_root
  autopkgtest_unpacked "$root"
  echo "package smoke test passed (unpacked)"
  exit 0
fi

we_installed=yes
apt_get install "${debs[0]}" >"$work/install.log" 2>&1 || fail "apt-get install failed: $(tail -n 20 "$work/install.log")"
dpkg -L zentrova >"$work/files" || fail "dpkg does not know the package"
expect_files ""
game=/usr/games/zentrova
expect_title_from_root
# The source package's own tests against the installed package (-B: built already).
dsc=("$top"/dist/zentrova_*.dsc)
autopkgtest -B --output-dir "$work/autopkgtest" "${dsc[0]}" -- null >"$work/autopkgtest.log" 2>&1 ||
  fail "autopkgtest: $(tail -n 20 "$work/autopkgtest.log")"

apt_get remove --purge zentrova >"$work/remove.log" 2>&1 || fail "apt-get remove failed: $(tail -n 20 "$work/remove.log")"
we_installed=""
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
