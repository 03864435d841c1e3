#!/usr/bin/env bash
# The game in a folder whose name is not valid UTF-8 (the bytes 0xFF 0xFE), started
# from /: a copy of the build folder (build GAME) must find its pictures, music,
# sounds and icon beside itself; a `cmake --install` into that folder (install GAME
# CMAKE) must find them in share/games/zentrova and the hicolor theme. Either way the
# title must show with its picture and the game's icon.
set -u
mode="$1"
built="$2"
. "$(dirname "$0")/x_session.sh"

folder="$work/$(printf '\377\376')"
mkdir "$folder" || fail "cannot make the folder"
case "$mode" in
  build)
    cp "$built" "$folder/" || fail "cannot copy the game"
    for data in pic bgm wav icon; do cp -r "$(dirname "$built")/$data" "$folder/" || fail "cannot copy $data"; done
    game="$folder/$(basename "$built")"
    ;;
  install)
    "$3" --install "$(dirname "$built")" --prefix "$folder" >"$work/install.log" 2>&1 ||
      fail "cmake --install failed: $(cat "$work/install.log")"
    [ -e "$folder/games/pic" ] && fail "data installed beside the game"
    game="$folder/games/$(basename "$built")"
    ;;
  *) fail "no such mode: $mode" ;;
esac

expect_title_from_root

echo "odd folder smoke test ($mode) passed"
