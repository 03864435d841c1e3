#!/usr/bin/env bash
# A copy of the built game in a folder whose name is not valid UTF-8 (the bytes
# 0xFF 0xFE), started from /: it must still find its pictures, music, sounds and
# icon beside itself and show the title with its picture.
set -u
built="$1"
work="$(mktemp -d)"
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/x_session.sh"
cleanup() {
  x_session_cleanup
  rm -rf "$work"
}
trap cleanup EXIT

folder="$work/$(printf '\377\376')"
mkdir "$folder" || fail "cannot make the folder"
cp "$built" "$folder/" || fail "cannot copy the game"
for data in pic bgm wav icon; do cp -r "$(dirname "$built")/$data" "$folder/" || fail "cannot copy $data"; done
game="$folder/$(basename "$built")"

start_x 140 180
start_game /
expect_title_screen
expect_window_icon
exit_with_yes
expect_all_files_read

echo "odd folder smoke test passed"
