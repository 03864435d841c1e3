# Shared by the smoke tests (sourced): an Xvfb of its own with openbox, the game
# ($game) started in it, its window's place and size, pixels and clicks in client
# coordinates. Sourcing it makes the scratch folder $work and fail, and ends what was
# started (x_session_end) on exit.

work="$(mktemp -d)"
fail() { echo "FAIL: $*"; exit 1; }

x_session_end() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
  rm -rf "$work"
}
trap x_session_end EXIT

# start_x FIRST LAST: the first free display in that range, or in the range
# "FIRST LAST" of $ZENTROVA_X_DISPLAYS when set.
start_x() {
  local display range
  read -r -a range <<<"${ZENTROVA_X_DISPLAYS:-$1 $2}"
  for display in $(seq "${range[0]}" "${range[1]}"); do
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
  done
  Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  x_pid=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  sleep 0.5
}

start_game() {  # start_game [FOLDER]: runs $game from FOLDER (default: here)
  (cd "${1:-.}" && exec "$game") >"$work/game.log" 2>&1 &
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

expect_title_screen() {  # the 480 x 405 window, its pale green stage and the title picture
  [ "$ww" = 480 ] && [ "$wh" = 405 ] || fail "client area is ${ww}x${wh}"
  [ "$(pixel 2 300)" = "#C0FFC0" ] || fail "window background is $(pixel 2 300)"
  [ "$(pixel 240 165)" != "#FFFFFF" ] || fail "no title picture on the canvas"
}

# The class a desktop matches to the menu entry, and the game's own icon (the window
# manager puts a 48 x 48 one of its own on a window that has none).
expect_window_icon() {
  xprop -id "$window" WM_CLASS | grep -q '"zentrova", "Zentrova"' || fail "window class: $(xprop -id "$window" WM_CLASS)"
  xprop -id "$window" _NET_WM_ICON | grep -aq 'Icon (128 x 128)' || fail "the window has not the game's icon"
}

expect_all_files_read() {  # no "cannot read ... file" line from the game so far
  ! grep -a 'cannot read' "$work/game.log" || fail "the game missed a file"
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

exit_with_yes() {  # Exit on the title screen, then Yes: the game ends with status 0
  click_button 14
  sleep 1
  xdotool search --onlyvisible --name '^確認$' >/dev/null 2>&1 || fail "Exit did not ask the question"
  xdotool key Return  # Yes is the default button
  expect_end_with_status_zero "Yes to Exit"
}

# $game started from / shows the title with its picture and its icon, having read
# every file it needed, and Exit then Yes ends it with status 0.
expect_title_from_root() {
  start_x 140 180
  start_game /
  expect_title_screen
  expect_window_icon
  exit_with_yes
  expect_all_files_read
}
