#!/usr/bin/env bash
# Runs the real game in its own Xvfb with a window manager: the title screen must
# come up in a 480 x 405 window with the title picture on the pale green stage, the
# Exit button and the close box must ask the question, No must keep the game and Yes
# end it with status 0, SIGTERM must end it too, and without a display it must say so
# and fail.
set -u
game="$1"
work="$(mktemp -d)"
fail() { echo "FAIL: $*"; exit 1; }

cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Without a display: one clear line, a non-zero status.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$game" 2>&1)"
status=$?
[ "$status" -ne 0 ] || fail "started without a display"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "more than one line without a display: $out"
printf '%s\n' "$out" | grep -q display || fail "no word of the display: $out"

# The displays to try, "first last"; a shared machine may give each user a range.
for display in $(seq ${ZENTROVA_X_DISPLAYS:-140 180}); do
  [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
x_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 0.5

start_game() {
  "$game" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=""
  for _ in $(seq 100); do
    window="$(xdotool search --onlyvisible --name '^Zentrova Ver0\.84' 2>/dev/null | head -n 1)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no game window; log: $(cat "$work/game.log")"
  sleep 0.5
  eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/{print "wx="$4} /Absolute upper-left Y/{print "wy="$4} /Width:/{print "ww="$2} /Height:/{print "wh="$2}')"
}

pixel() {  # pixel X Y (client coordinates) as rrggbb
  import -window root -crop "1x1+$((wx + $1))+$((wy + $2))" -depth 8 txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

expect_end_with_status_zero() {  # expect_end_with_status_zero WHAT
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$1 did not end the game"
  wait "$game_pid"
  local status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "$1 ended the game with status $status"
}

click_button() {  # click_button INDEX
  local i=$1 bx by
  if [ "$i" -lt 10 ]; then bx=$((4 + 48 * i + 20)); by=324; else bx=$((4 + 96 * (i - 10) + 44)); by=372; fi
  xdotool mousemove "$((wx + bx))" "$((wy + by))" click 1
}

start_game
[ "$ww" = 480 ] && [ "$wh" = 405 ] || fail "client area is ${ww}x${wh}"
[ "$(pixel 2 300)" = "#C0FFC0" ] || fail "window background is $(pixel 2 300)"
[ "$(pixel 240 165)" != "#FFFFFF" ] || fail "no title picture on the canvas"

click_button 14
sleep 1
xdotool search --onlyvisible --name '^確認$' >/dev/null 2>&1 || fail "Exit did not ask the question"
xdotool key Return  # Yes is the default button
expect_end_with_status_zero "Yes to Exit"

# The close box asks the same question: No keeps the game, Yes ends it.
start_game
wmctrl -c 'Zentrova Ver0.84'
sleep 1
xdotool search --onlyvisible --name '^確認$' >/dev/null 2>&1 || fail "the close box did not ask the question"
xdotool key Escape  # No
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "No to the close box ended the game"
wmctrl -c 'Zentrova Ver0.84'
sleep 1
xdotool key Return
expect_end_with_status_zero "Yes to the close box"

start_game
kill -TERM "$game_pid"
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "SIGTERM did not end the game"
game_pid=""

echo "window smoke test passed"
