#!/usr/bin/env bash
# Runs the real game in its own Xvfb with a window manager: the title screen must
# come up in a 480 x 405 window with the title picture on the pale green stage, the
# Exit button and the close box must ask the question, No must keep the game and Yes
# end it with status 0, SIGTERM must end it too, and without a display it must say so
# and fail.
set -u
game="$1"
. "$(dirname "$0")/x_session.sh"

# Without a display: one clear line, a non-zero status.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$game" 2>&1)"
status=$?
[ "$status" -ne 0 ] || fail "started without a display"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "more than one line without a display: $out"
printf '%s\n' "$out" | grep -q display || fail "no word of the display: $out"

start_x 140 180

start_game
expect_title_screen
exit_with_yes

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
