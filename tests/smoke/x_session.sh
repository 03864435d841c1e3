# Shared by the scripts that run the real game in its own Xvfb with a window manager
# (sourced, with $game set): start the X server, start the game and find its window,
# read a pixel or which buttons are shown, click a button, check the title screen,
# wait for the game's end. Sourcing it makes the scratch folder $work (unless set)
# and fail, and ends what was started (x_session_end) on exit.

work="${work:-$(mktemp -d)}"
fail() { echo "FAIL: $*"; exit 1; }

# wait_until SECONDS COMMAND...: true as soon as COMMAND succeeds, false once SECONDS
# of wall-clock time have passed without it. It looks again every tenth of a second,
# so a loaded machine only makes the wait longer, never the check wrong.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

x_session_end() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
  rm -rf "$work"
}
trap x_session_end EXIT

# Qt warns on every start without one; the scripts read the game's output line by line.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# start_window_manager: openbox on $DISPLAY (the close box needs one); true once it
# answers, false when it ends first (the display went away) or after 30 s.
start_window_manager() {
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  local deadline=$((SECONDS + 30))
  until wmctrl -m >/dev/null 2>&1; do
    kill -0 "$wm_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# start_x [FIRST LAST]: a free display from ZENTROVA_X_DISPLAYS ("first last") when
# set, else from FIRST to LAST (default 140 to 180); when another script takes the
# same one first, the next is tried.
start_x() {
  local range=(${ZENTROVA_X_DISPLAYS:-${1:-140} ${2:-180}}) display
  for display in $(seq "${range[0]}" "${range[1]}"); do
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    x_pid=$!
    export DISPLAY=":$display"
    for _ in $(seq 50); do
      kill -0 "$x_pid" 2>/dev/null || break
      if xdpyinfo >/dev/null 2>&1; then
        # The display is ours only while our server runs: one that lost it to
        # another's server at the same moment has ended.
        start_window_manager && kill -0 "$x_pid" 2>/dev/null && return 0
        break
      fi
      sleep 0.1
    done
    kill "$x_pid" ${wm_pid:-} 2>/dev/null
    x_pid=""
    wm_pid=""
  done
  fail "no free display in ${range[*]}"
}

# start_x_anywhere: the same from a random start in 100..900, for scripts that may
# run beside others of their kind.
start_x_anywhere() {
  local first=$((100 + RANDOM % 760))
  start_x "$first" "$((first + 40))"
}

# start_game [COMMAND...]: the game, run through COMMAND if given (env, unshare...;
# `env -C /` starts it from the root folder); its window is waited for up to
# $window_wait seconds (10 unless set).
start_game() {
  "$@" "$game" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=""
  for _ in $(seq $((${window_wait:-10} * 10))); do
    window="$(xdotool search --onlyvisible --name '^Zentrova Ver0\.84' 2>/dev/null | head -n 1)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no game window; log: $(cat "$work/game.log")"
  sleep 0.5
  eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/{print "wx="$4} /Absolute upper-left Y/{print "wy="$4} /Width:/{print "ww="$2} /Height:/{print "wh="$2}')"
}

# The window's pixels per game pixel, in percent, for a window drawn at a higher
# DPI (150 at 144 dpi); dev X: game coordinate X in the window's device pixels.
scale_percent="${scale_percent:-100}"
dev() { echo $((($1 * scale_percent + 50) / 100)); }

pixel() {  # pixel X Y (client coordinates) as rrggbb
  import -window root -crop "1x1+$((wx + $(dev "$1")))+$((wy + $(dev "$2")))" -depth 8 txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

button_spot() {  # button_spot INDEX: a point inside the button, clear of its caption
  local i=$1
  if [ "$i" -lt 10 ]; then echo "$((4 + 48 * i + 4)) 324"; else echo "$((4 + 96 * (i - 10) + 4)) 372"; fi
}

# The indices of the buttons shown (enabled or not), from one screenshot of the
# window: where a button is hidden, the pale green background shows.
shown_buttons() {
  local format="" i x y
  for i in $(seq 0 14); do
    read -r x y < <(button_spot "$i")
    format+="%[hex:p{$(dev "$x"),$(dev "$y")}] "
  done
  import -window root -crop "$(dev 480)x$(dev 405)+$wx+$wy" "$work/shot.ppm" 2>/dev/null || return 1
  local colours=($(convert "$work/shot.ppm" -depth 8 -format "$format" info: 2>/dev/null)) shown=()
  [ "${#colours[@]}" -eq 15 ] || return 1
  for i in $(seq 0 14); do [ "${colours[$i]}" = C0FFC0 ] || shown+=("$i"); done
  echo "${shown[*]}"
}

click_button() {  # click_button INDEX
  local i=$1 bx by
  if [ "$i" -lt 10 ]; then bx=$((4 + 48 * i + 20)); by=324; else bx=$((4 + 96 * (i - 10) + 44)); by=372; fi
  xdotool mousemove "$((wx + $(dev "$bx")))" "$((wy + $(dev "$by")))" click 1
}

mode_select_shown() { [ "$(shown_buttons)" = "4 5 14" ]; }

to_mode_select() {  # to_mode_select WHAT: スタート on the title, and the mode select is up within 30 s
  click_button 12
  wait_until 30 mode_select_shown || fail "$1: no mode select; log: $(cat "$work/game.log")"
}

expect_end_with_status_zero() {  # expect_end_with_status_zero WHAT
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$1 did not end the game"
  wait "$game_pid"
  local status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "$1 ended the game with status $status; log: $(cat "$work/game.log")"
}

expect_question() {  # expect_question WHAT: the exit question is up within 5 s
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^確認$' >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "$1 did not ask the question"
}

# Exit (button 14), the question, Yes (the default button): status 0.
exit_with_yes() {
  click_button 14
  expect_question "Exit"
  xdotool key Return
  expect_end_with_status_zero "Yes to Exit"
}

# The close box, the question, Yes (the default button): status 0.
close_with_yes() {
  wmctrl -c 'Zentrova Ver0.84'
  expect_question "the close box"
  xdotool key Return
  expect_end_with_status_zero "Yes to the close box"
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

# $game started from / shows the title with its picture and its icon, having read
# every file it needed, and Exit then Yes ends it with status 0.
expect_title_from_root() {
  start_x 140 180
  start_game env -C /
  expect_title_screen
  expect_window_icon
  exit_with_yes
  expect_all_files_read
}
