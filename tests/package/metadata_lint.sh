#!/usr/bin/env bash
# The manual page, the menu entry and the AppStream metadata as a packager checks
# them: mandoc -Tlint -W all says nothing (so the date parses), no line of the page
# source is wider than 80 columns, SEE ALSO names a file the package ships, and
# desktop-file-validate and appstreamcli validate pass.
set -u
top="$1"
desktop="$2"
page="$top/docs/zentrova.6"
fail() { echo "FAIL: $*"; exit 1; }

lint="$(mandoc -Tlint -W all "$page" 2>&1)"
[ -z "$lint" ] || fail "mandoc: $lint"
wide="$(awk 'length > 80 { print FNR ": " length " columns" }' "$page")"
[ -z "$wide" ] || fail "lines over 80 columns in $page: $wide"
see_also="$(sed -n '/^\.SH SEE ALSO/,/^\.SH/p' "$page" | grep -o '/usr/share/doc/zentrova/[^ ]*')"
[ -n "$see_also" ] || fail "SEE ALSO names no file of the package"
doc="$(basename "$see_also" .gz)"
grep -qx "$doc" "$top/debian/docs" || fail "SEE ALSO names $see_also, which debian/docs does not ship"

grep -qx 'StartupNotify=true' "$desktop" || fail "the menu entry has no StartupNotify=true"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$top/desktop/invalid.zentrova.Zentrova.metainfo.xml" >/dev/null ||
  fail "appstreamcli: $(appstreamcli validate --no-net "$top/desktop/invalid.zentrova.Zentrova.metainfo.xml")"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$top/desktop/invalid.zentrova.Zentrova.metainfo.xml" ||
  fail "the metadata does not name the game's licence"
echo "metadata lint passed"
