#!/usr/bin/env bash
# The Windows game under Wine, played by clicks as a player who sees only which
# buttons are shown: the title (its picture checked), one practice game of game 1 to
# its result, then the close box and はい, which must end it with status 0 within 2 s.
# The title, game 1's rules and its first question are compared with the recorded
# screens (compare_screen.py: the title pixel for pixel, text by its ink boxes).
#   game_session.sh EXE             in the running Wine prefix, at 96 dpi
#   game_session.sh EXE DPI PREFIX  in PREFIX (made when missing) set to DPI
set -u
game="$1"
dpi="${2:-96}"
work="$(mktemp -d)"
. "$(dirname "$0")/wine_session.sh"

if [ "$dpi" != 96 ]; then
  use_prefix "$3"
  for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || fail "cannot set LogPixels"
  done
  wineserver -w
  scale_percent=$((dpi * 100 / 96))
fi

start_x_anywhere
start_game env -C "$(dirname "$game")" wine
wait_until 20 title_shown || fail "no title screen within 20 s; log: $(cat "$work/game.log")"
[ "$ww" = "$(dev 480)" ] && [ "$wh" = "$(dev 405)" ] || fail "client area is ${ww}x${wh} at $dpi dpi"
[ "$(pixel 2 300)" = "#C0FFC0" ] || fail "window background is $(pixel 2 300)"
shoot title
if [ "$scale_percent" = 100 ]; then
  compare_canvas exact title screen-001.png
else
  # Drawn at the device's size, the title comes from its 2x file: the canvas is nearer
  # the 2x picture brought to the window's scale than the 1x picture brought there.
  canvas="$(dev 460)x$(dev 250)"
  convert "$work/title.png" -crop "$canvas+$(dev 8)+$(dev 40)" +repage "$work/title-canvas.png"
  data="$(dirname "$game")/pic"
  for picture in title title@2x; do
    side=$([ "$picture" = title ] && echo 460x250 || echo 920x500)
    convert "$data/$picture.gif" -crop "$side+0+0" +repage -resize "$canvas!" "$work/$picture-scaled.png"
    compare -metric RMSE "$work/title-canvas.png" "$work/$picture-scaled.png" null: 2>"$work/$picture.rmse"
  done
  from1x=$(cut -d' ' -f1 "$work/title.rmse")
  from2x=$(cut -d' ' -f1 "$work/title@2x.rmse")
  awk "BEGIN { exit !($from2x < $from1x) }" || fail "the title is not drawn from its 2x file (RMSE $from2x from 2x, $from1x from 1x)"
fi

click_button 12  # スタート
wait_for_buttons "4 5 14" "スタート"
click_button 5  # practice
wait_for_buttons "3 4 5 6 14" "practice"
click_button 3  # game 1
wait_for_buttons "12 14" "game 1"
shoot rules
compare_canvas text rules screen-004.png
click_button 12  # スタート, then the count-down
wait_for_buttons "11 12 13" "the first question"
shoot question
# Line 0 is 第 1 問; line 1 the sum, whose numbers are drawn at random.
compare_canvas text question screen-009.png --free-line 1
# Answer ＜ to every question until the result offers 次へ alone.
answered_to_the_result() {
  local shown
  shown="$(shown_buttons)"
  [ "$shown" = 12 ] && return 0
  [ "$shown" = "11 12 13" ] && click_button 11
  return 1
}
wait_until 120 answered_to_the_result || fail "game 1 did not reach its result; log: $(cat "$work/game.log")"
click_button 12  # 次へ
wait_for_buttons "3 4 5 6 14" "back from game 1"
close_with_yes
echo "Windows game session at $dpi dpi passed in ${SECONDS} s"
