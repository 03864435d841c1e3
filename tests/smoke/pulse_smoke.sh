#!/usr/bin/env bash
# The real game on a PulseAudio server of its own (scripts/private-pulse.sh: a null
# sink on a socket in the scratch folder, never the machine's server) that
# misbehaves, which must cost nothing but sound. One case a run:
#   stopped-exit       the server stopped (SIGSTOP) at the title: Exit and Yes end the game
#   stopped-countdown  the server stopped before a game's Start: the count-down runs
#                      to the first question on time, and Yes still ends the game
#   silent-socket      a socket that takes the connection and never answers: the
#                      title's buttons work at once
#   restart            the server killed at the title and started again: the title
#                      music plays again on the new server
# What the server sees of the game's streams comes from its own list of sink inputs.
# Usage: pulse_smoke.sh CASE path/to/zentrova
set -u
what="$1"
game="$2"
work="$(mktemp -d)"
. "$(dirname "$0")/x_session.sh"
top="$(cd "$(dirname "$0")/../.." && pwd)"
pulse="$work/pulse"
server() { "$top/scripts/private-pulse.sh" "$1" "$pulse" "${@:2}"; }
end_all() {
  [ -f "$pulse/pid" ] && server stop
  [ -n "${silent_pid:-}" ] && kill "$silent_pid" 2>/dev/null
  x_session_end
}
trap end_all EXIT
export $(server env)
unset SDL_AUDIODRIVER

# What the server lists of the game's music stream.
music_running() { [ "$(server stream music)" = running ]; }
question_shown() { [[ " $(shown_buttons) " == *" 11 12 13 "* ]]; }
server_pid() { cat "$pulse/pid"; }

case "$what" in
stopped-exit)
  server start || fail "the private server did not start"
  start_x
  start_game
  wait_until 30 music_running || fail "the title music never ran on the server; log: $(cat "$work/game.log")"
  kill -STOP "$(server_pid)"
  exit_with_yes
  ;;
stopped-countdown)
  server start || fail "the private server did not start"
  start_x
  start_game
  to_mode_select "stopped-countdown"
  click_button 5
  wait_until 30 eval '[ "$(shown_buttons)" = "3 4 5 6 14" ]' || fail "no practice menu"
  click_button 3
  wait_until 30 eval '[[ " $(shown_buttons) " == *" 12 "* ]]' || fail "no rules screen"
  kill -STOP "$(server_pid)"
  click_button 12
  # ③ ② ① 開始 take four seconds; the first question follows.
  wait_until 12 question_shown || fail "the count-down did not go on with the server stopped (buttons shown: $(shown_buttons))"
  # No Exit button in a game: the close box asks the question.
  wmctrl -i -c "$window"
  expect_question "the close box"
  xdotool key Return
  expect_end_with_status_zero "Yes to the close box"
  ;;
silent-socket)
  python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(16)
held = []
while True:
    held.append(s.accept()[0])' "$work/silent" &
  silent_pid=$!
  wait_until 10 test -S "$work/silent" || fail "no silent socket"
  export PULSE_SERVER="unix:$work/silent"
  start_x
  start_game
  expect_title_screen
  # Long before any time-out of the sound server's: the old freeze lasted 28 s.
  click_button 12
  wait_until 8 mode_select_shown || fail "the title's buttons waited for the silent socket"
  exit_with_yes
  ;;
restart)
  server start || fail "the private server did not start"
  start_x
  start_game
  wait_until 30 music_running || fail "the title music never ran on the server; log: $(cat "$work/game.log")"
  kill -9 "$(server_pid)"
  server start || fail "the private server did not start again"
  wait_until 30 music_running || fail "the title music did not come back on the new server"
  exit_with_yes
  ;;
*) fail "no case $what" ;;
esac
echo "pulse smoke $what passed"
