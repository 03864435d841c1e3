# Shared by the scripts that run the Windows game under Wine (sourced, with $game the
# exe and $work a scratch folder): the X session of the Linux smoke scripts (an Xvfb
# of the script's own with a window manager, the game's window, its buttons), plus
# a Wine prefix of the script's own when one is named, the close box, the canvas
# compared with a recorded screen, and the end within 2 s.
session_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(cd "$session_dir/../../.." && pwd)"
. "$top/tests/smoke/x_session.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A program's first window in a new prefix, beside other Wine programs, can take more
# than 10 s to come: as long as the title may take.
window_wait=20
references="$top/tests/reference/timeline"

own_prefix=""
wine_session_end() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
  [ -z "$own_prefix" ] || wineserver -k 2>/dev/null
  x_session_end
}
trap wine_session_end EXIT

# use_prefix FOLDER: Wine's prefix in FOLDER, made there the first time (it is kept
# for the next run: making one takes a while), with a wineserver of this script's own.
use_prefix() {
  export WINEPREFIX="$(realpath -m "$1")"  # Wine takes only an absolute path
  own_prefix="$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >"$work/wineboot.log" 2>&1 || fail "cannot make the Wine prefix $WINEPREFIX: $(cat "$work/wineboot.log")"
    wineserver -w
  fi
}

buttons_are() { [ "$(shown_buttons)" = "$1" ]; }
title_shown() { buttons_are "12 14"; }

# wait_for_buttons SHOWN WHAT: the screen offering those buttons is up within 30 s.
wait_for_buttons() {
  wait_until 30 buttons_are "$1" || fail "$2: no screen with buttons $1 (shown: $(shown_buttons)); log: $(cat "$work/game.log")"
}

shoot() {  # shoot NAME: the window's client area in $work/NAME.png
  import -window root -crop "$(dev 480)x$(dev 405)+$wx+$wy" +repage "$work/$1.png" 2>/dev/null || fail "no screenshot"
}

# compare_canvas exact|text NAME SCREEN [OPTIONS...]: NAME's canvas against the
# recorded SCREEN (compare_screen.py says how).
compare_canvas() {
  local mode=$1 name=$2 screen=$3
  shift 3
  python3 "$session_dir/compare_screen.py" "$mode" "$work/$name.png" "$references/$screen" \
    --scale "$(awk "BEGIN { print $scale_percent / 100 }")" "$@" || fail "$name differs from $screen"
}

# The close box, the question and はい (the default button): the game ends with
# status 0 within 2 s of the answer.
close_with_yes() {
  wmctrl -i -c "$window" || fail "the window manager cannot close the window"
  expect_question "the close box"
  xdotool key Return
  local answered
  answered=$(date +%s%N)
  while kill -0 "$game_pid" 2>/dev/null; do
    [ $(($(date +%s%N) - answered)) -lt 2000000000 ] || fail "はい did not end the game within 2 s"
    sleep 0.05
  done
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "はい ended the game with status $status; log: $(cat "$work/game.log")"
}
