#!/usr/bin/env bash
# The Windows game with hostile files in place of its own: a GIF whose header claims
# 8192 x 4095 pixels, a folder in place of a picture, a WAV whose data chunk claims
# 4 GiB, a missing piece of music and one over the size cap. The game shows its title,
# goes on to the mode select, ends with status 0 after はい, and names each file once
# in one line, whatever it retries.
#   hostile_files_session.sh EXE
set -u
work="$(mktemp -d)"
game="$work/game/zentrova.exe"
. "$(dirname "$0")/wine_session.sh"

source_folder="$(dirname "$1")"
mkdir "$work/game"
cp -r "$1" "$source_folder/pic" "$source_folder/bgm" "$source_folder/wav" "$source_folder/fonts" "$work/game/"
cd "$work/game" || fail "no game folder"
# GIF89a, a logical screen and one image of 8192 x 4095, two colours, no pixels.
printf 'GIF89a\x00\x20\xff\x0f\x80\x00\x00\xff\x00\x00\x00\x00\xff\x2c\x00\x00\x00\x00\x00\x20\xff\x0f\x00\x02\x01\x2c\x00\x3b' >pic/title.gif
rm pic/frame.gif && mkdir pic/frame.gif
# A mono 16-bit wave whose data chunk claims 0xFFFFFFF0 bytes and holds 4.
printf 'RIFF\x28\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x44\xac\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00data\xf0\xff\xff\xff\x00\x00\x00\x00' >wav/wave04.wav
rm bgm/bgm2.mid
truncate -s $((1024 * 1024 + 1)) bgm/bgm1.mid

start_x_anywhere
start_game env -C "$work/game" wine
wait_until 20 title_shown || fail "no title screen within 20 s; log: $(cat "$work/game.log")"
click_button 12  # スタート: the choice sound, the menu's music and frame
wait_for_buttons "4 5 14" "スタート"
# The menu's music over the cap has been tried and named.
wait_until 20 grep -q "bgm/bgm1.mid" "$work/game.log" || fail "the menu's music was never named; log: $(cat "$work/game.log")"
close_with_yes

# Windows ends the lines with CR LF.
tr -d '\r' <"$work/game.log" >"$work/lines.log"
status=0
for file in pic/title.gif pic/frame.gif wav/wave04.wav bgm/bgm2.mid bgm/bgm1.mid; do
  what=$(case "$file" in pic/*) echo picture ;; wav/*) echo sound ;; *) echo music ;; esac)
  count=$(grep -c "^zentrova: cannot read $what file: .*/game/$file$" "$work/lines.log")
  [ "$count" -eq 1 ] || { echo "FAIL: $count lines for $file"; status=1; }
done
[ "$status" -eq 0 ] || fail "log: $(grep -a zentrova "$work/lines.log")"
echo "Windows hostile files passed in ${SECONDS} s"
