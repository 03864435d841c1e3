#!/usr/bin/env bash
# The game in a Wayland session, on weston's headless backend: with only
# WAYLAND_DISPLAY set it must reach the title natively (seen in weston's screenshot),
# with the app id of its menu entry and nothing on standard error, and SIGTERM must
# end it as that signal does. In a GNOME-like session (DISPLAY, WAYLAND_DISPLAY and
# XDG_SESSION_TYPE=wayland) it must open on Wayland too, not through X. A dead Wayland
# socket must give one line and status 1, or the X display when DISPLAY answers; a
# compositor or an X server that accepts the connection but never answers (stopped)
# must give one line and status 1 after a few seconds.
set -u
game="$1"
. "$(dirname "$0")/x_session.sh"

# weston needs a runtime folder of its own; the game finds the socket there.
export XDG_RUNTIME_DIR="$work/wayland-runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket="zentrova-smoke-$$"
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --socket="$socket" \
  --no-config --idle-time=0 --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
end_all() {
  [ -n "${weston_pid:-}" ] && kill -CONT "$weston_pid" 2>/dev/null && kill "$weston_pid" 2>/dev/null
  x_session_end
}
trap end_all EXIT
weston_up() {
  kill -0 "$weston_pid" 2>/dev/null || fail "weston did not start: $(cat "$work/weston.log")"
  [ -S "$XDG_RUNTIME_DIR/$socket" ]
}
wait_until 60 weston_up || fail "weston made no socket: $(cat "$work/weston.log")"
mkdir "$work/shots"

# wayland_game COMMAND...: the game with only the given display variables
wayland_game() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy "$@" \
    "$game" >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
}

# title_on_weston WHAT: weston's screen shows the game's 480 x 405 client area on its
# pale green stage, with the title picture on the canvas; fails the test if the game
# has ended.
title_on_weston() {
  local shot geometry w h x y title
  kill -0 "$game_pid" 2>/dev/null || fail "$1: the game ended: $(cat "$work/game.err")"
  rm -f "$work/shots"/*.png
  (cd "$work/shots" && WAYLAND_DISPLAY="$socket" weston-screenshooter >/dev/null 2>&1)
  shot="$(ls "$work/shots"/*.png 2>/dev/null | head -n 1)"
  [ -n "$shot" ] || return 1
  geometry="$(convert "$shot" -fill black +opaque '#C0FFC0' -fill white -opaque '#C0FFC0' -trim \
    -format '%w %h %X %Y' info: 2>/dev/null | tr -d +)"
  read -r w h x y <<<"$geometry"
  [ "${w:-0}" = 480 ] && [ "${h:-0}" = 405 ] || return 1
  title="$(convert "$shot" -crop "1x1+$((x + 240))+$((y + 165))" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1)"
  [ "$title" != "#FFFFFF" ] && [ "$title" != "#C0FFC0" ]
}

expect_title_on_weston() {  # expect_title_on_weston WHAT: the title within 60 s
  wait_until 60 title_on_weston "$1" || fail "$1: no title screen on weston"
}

expect_signal_end() {  # expect_signal_end WHAT: SIGTERM ends it with status 128 + 15
  kill -TERM "$game_pid"
  wait "$game_pid"
  local status=$?
  game_pid=""
  [ "$status" -eq 143 ] || fail "$1: SIGTERM gave status $status"
}

expect_clean_stderr() {  # expect_clean_stderr WHAT
  [ ! -s "$work/game.err" ] || fail "$1: stderr: $(cat "$work/game.err")"
}

game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }

# expect_one_line WHAT PATTERN VARIABLE=VALUE...: status 1 within 60 s (the game's own
# deadline for a display that does not answer is 3 s), one line matching
expect_one_line() {
  local what=$1 pattern=$2 status
  shift 2
  wayland_game "$@"
  wait_until 60 game_ended || fail "$what: still running after 60 s"
  wait "$game_pid"
  status=$?
  game_pid=""
  [ "$status" -eq 1 ] || fail "$what: status $status"
  [ "$(cat "$work/game.err" "$work/game.out" | wc -l)" -eq 1 ] || fail "$what: not one line: $(cat "$work/game.err")"
  grep -q "$pattern" "$work/game.err" || fail "$what: $(cat "$work/game.err")"
}

wayland_game WAYLAND_DISPLAY="$socket"
expect_title_on_weston "Wayland only"
expect_clean_stderr "Wayland only"
expect_signal_end "Wayland only"

# The app id the compositor sees is the menu entry's name.
wayland_game WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client
wait_until 60 grep -q 'set_app_id' "$work/game.err"
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("invalid\.zentrova\.Zentrova")' "$work/game.err" ||
  fail "app id: $(grep -m 1 set_app_id "$work/game.err")"
expect_signal_end "with WAYLAND_DEBUG"

start_x
x_display="$DISPLAY"
unset DISPLAY
wayland_game DISPLAY="$x_display" WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland
expect_title_on_weston "GNOME-like"
DISPLAY="$x_display" xdotool search --name '^Zentrova Ver' >/dev/null 2>&1 && fail "GNOME-like: the window is on X"
expect_clean_stderr "GNOME-like"
expect_signal_end "GNOME-like"

expect_one_line "a dead Wayland socket" "cannot open the Wayland display nobody-$$" WAYLAND_DISPLAY="nobody-$$"

# A dead Wayland socket beside an X display that answers: the game opens on X.
wayland_game DISPLAY="$x_display" WAYLAND_DISPLAY="nobody-$$" XDG_SESSION_TYPE=wayland
window_on_x() {  # true once the game's window is on X, or once the game has ended
  window="$(DISPLAY="$x_display" xdotool search --onlyvisible --name '^Zentrova Ver' 2>/dev/null | head -n 1)"
  [ -n "$window" ] || game_ended
}
window=""
wait_until 60 window_on_x
[ -n "$window" ] || fail "a dead Wayland socket beside X: no window on X; $(cat "$work/game.err")"
expect_clean_stderr "a dead Wayland socket beside X"
expect_signal_end "a dead Wayland socket beside X"

kill -STOP "$weston_pid"
expect_one_line "a stopped compositor" "the Wayland display $socket does not answer" WAYLAND_DISPLAY="$socket"
kill -CONT "$weston_pid"

kill -STOP "$x_pid"
expect_one_line "a stopped X server" "the X display $x_display does not answer" DISPLAY="$x_display"
kill -CONT "$x_pid"

echo "Wayland smoke test passed"
