#!/usr/bin/env bash
# The real game, from a copy of its build folder, with hostile files where its own
# are. It must show its window, say its one line about each, stay under 100 MB of
# resident memory (VmHWM; under the sanitizers, within 50 MB of a start with the
# game's own files) and end with Yes to the close box's question.
#   hostile_files_smoke.sh GAME picture|wave SCALE [sanitized]
#     picture: the title a GIF of 34 bytes claiming 8192 x 4095 pixels; at scale 2
#              the title's 2x file instead, claiming a 920 x 500 screen with an
#              image of 8192 x 4095 in it
#     wave: sounds that are a 4 KB wave whose data chunk claims 4 GiB, a 1-byte
#           file and a wave with an empty data chunk
#   hostile_files_smoke.sh GAME font-fifo|font-gone 1
#     fontconfig lists IPAGothic in a folder of the test's own, and that file is a
#     FIFO with no writer, or gone: no paint may wait on it
set -u
built="$1"
case_name="$2"
scale="${3:-1}"
sanitized="${4:-}"
. "$(dirname "$0")/x_session.sh"

copy="$work/game"
mkdir "$copy" || fail "cannot make the folder"
cp "$built" "$copy/" || fail "cannot copy the game"
for data in pic bgm wav icon; do cp -r "$(dirname "$built")/$data" "$copy/" || fail "cannot copy $data"; done
game="$copy/$(basename "$built")"

# bomb_gif SCREEN_W SCREEN_H IMAGE_W IMAGE_H (each little-endian, as printf escapes)
bomb_gif() {
  printf 'GIF89a%b%b\200\000\000\377\000\000\000\000\377\054\000\000\000\000%b%b\000\002\001\054\000\073' "$@"
}
# lying_wave: RIFF and fmt as they should be, then a data chunk claiming 4 GiB over 4000 bytes
lying_wave() {
  printf 'RIFF\304\017\000\000WAVEfmt \020\000\000\000\001\000\001\000\104\254\000\000\210\130\001\000\002\000\020\000data\377\377\377\377'
  head -c 4000 /dev/zero
}
empty_wave() {
  printf 'RIFF\044\000\000\000WAVEfmt \020\000\000\000\001\000\001\000\104\254\000\000\210\130\001\000\002\000\020\000data\000\000\000\000'
}

# Peak resident memory of the game so far, in kB.
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$game_pid/status"; }

# peak_still: the game's peak memory has not grown for a second of wall-clock time
# (kept in last_peak and peak_since between calls).
peak_still() {
  local now; now="$(peak_kb)"
  if [ "$now" != "${last_peak:-}" ]; then
    last_peak=$now
    peak_since=$EPOCHREALTIME
    return 1
  fi
  awk -v since="$peak_since" -v now="$EPOCHREALTIME" 'BEGIN { exit !(now - since >= 1) }'
}

# wait_settled: the game's peak memory has stood still for a second (60 s at most),
# so that what it decodes for the screen it shows is counted.
wait_settled() {
  last_peak=""
  wait_until 60 peak_still || fail "the game's memory never settled (peak ${last_peak} kB)"
}

# wait_for_line TEXT: the game says TEXT within 60 s.
wait_for_line() {
  wait_until 60 grep -aqF -- "$1" "$work/game.log" ||
    fail "the game did not say '$1'; log: $(cat "$work/game.log")"
}

# The close box asks the exit question at any scale (the buttons move with it); Yes.
exit_by_close_box() {
  wmctrl -i -c "$window"
  expect_question "The close box"
  xdotool key Return
  expect_end_with_status_zero "Yes to the close box"
}

# The sound device opens at the title music: SDL's silent driver lets it open here.
export SDL_AUDIODRIVER=dummy QT_SCALE_FACTOR="$scale"
start_x 130 139

limit_kb=$((100 * 1024))
if [ -n "$sanitized" ] && [[ "$case_name" != font-* ]]; then
  start_game
  wait_settled
  limit_kb=$(($(peak_kb) + 50 * 1024))
  exit_by_close_box
fi

case "$case_name" in
  picture)
    if [ "$scale" = 1 ]; then
      bomb_gif '\000\040' '\377\017' '\000\040' '\377\017' >"$copy/pic/title.gif"
      expected=("cannot read picture file: $copy/pic/title.gif")
    else
      bomb_gif '\230\003' '\364\001' '\000\040' '\377\017' >"$copy/pic/title@2x.gif"
      expected=("cannot read picture file: $copy/pic/title@2x.gif")
    fi
    ;;
  wave)
    sounds=("$copy"/wav/*.wav)
    lying_wave >"${sounds[0]}"
    printf 'R' >"${sounds[1]}"
    empty_wave >"${sounds[2]}"
    expected=()
    for sound in "${sounds[@]:0:3}"; do expected+=("cannot read sound file: $sound"); done
    ;;
  font-fifo | font-gone)
    fonts="$work/fonts"
    mkdir "$fonts" "$work/fccache"
    cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$fonts/" || fail "IPAGothic is not installed"
    cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>$fonts</dir><cachedir>$work/fccache</cachedir></fontconfig>
CONF
    export FONTCONFIG_FILE="$work/fonts.conf"
    fc-cache "$fonts" || fail "fc-cache failed"
    # The folder keeps its time, so fontconfig keeps its cache and lists the file.
    listed_at="$(stat -c %y "$fonts")"
    rm "$fonts/ipag.ttf"
    [ "$case_name" = font-fifo ] && mkfifo "$fonts/ipag.ttf"
    touch -d "$listed_at" "$fonts"
    fc-list | grep -q "$fonts/ipag.ttf" || fail "fontconfig no longer lists the font"
    expected=("cannot read font file: $fonts/ipag.ttf")
    ;;
  *) fail "no such case: $case_name" ;;
esac

start_game
for line in "${expected[@]}"; do wait_for_line "$line"; done
if [[ "$case_name" = font-* ]]; then
  # スタート (button 12) paints the mode select's texts at sizes the title did not use.
  to_mode_select "font $case_name"
fi
wait_settled
peak="$(peak_kb)"
[ "$peak" -lt "$limit_kb" ] || fail "peak resident memory ${peak} kB, over ${limit_kb} kB"
exit_by_close_box
said="$(grep -ac 'zentrova:' "$work/game.log")"
[ "$said" -eq "${#expected[@]}" ] || fail "the game said $said lines, not ${#expected[@]}: $(cat "$work/game.log")"
echo "hostile files smoke test ($case_name at $scale) passed: peak ${peak} kB"
