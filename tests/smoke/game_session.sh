#!/usr/bin/env bash
# Plays a short session on the real window as a player who sees only which buttons
# are shown: the title, one practice game (game 1), a whole scanning run, then Exit
# and Yes, which must end the game with status 0. On a sanitizer build any finding
# (an error at once, a leak at the end) fails it.
set -u
game="$1"
work="$(mktemp -d)"
. "$(dirname "$0")/x_session.sh"
# On a PulseAudio server of its own (never the machine's), as on a desktop: the game
# plays through libpulse, and SDL's audio is never started.
top="$(cd "$(dirname "$0")/../.." && pwd)"
pulse="$work/pulse"
end_session() {
  "$top/scripts/private-pulse.sh" stop "$pulse"
  x_session_end
}
trap end_session EXIT
"$top/scripts/private-pulse.sh" start "$pulse" || fail "the private PulseAudio server did not start"
export $("$top/scripts/private-pulse.sh" env "$pulse")
unset SDL_AUDIODRIVER

phase=practice  # then practising (game 1), scan (back at mode select), scanning

leave() {  # leave SHOWN: waits until the screen offering those buttons has gone
  for _ in $(seq 100); do
    [ "$(shown_buttons)" != "$1" ] && return 0
    sleep 0.1
  done
  fail "stuck on the screen with buttons $1 ($phase)"
}

start_x
start_game
wait_until 30 eval '[ "$("$top/scripts/private-pulse.sh" stream "$pulse" music)" = running ]' ||
  fail "the title music never ran on the private server; log: $(cat "$work/game.log")"
deadline=$((SECONDS + 480))
turn=0
while :; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the session did not end in time ($phase)"
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself ($phase); log: $(cat "$work/game.log")"
  shown="$(shown_buttons)" || continue
  case "$phase/$shown" in
    "practice/4 5 14") click_button 5; leave "$shown" ;;  # mode select: practice
    "practice/3 4 5 6 14") click_button 3; phase=practising; leave "$shown" ;;  # game 1
    "practising/3 4 5 6 14") click_button 14; phase=scan; leave "$shown" ;;  # back
    "scan/4 5 14") click_button 4; phase=scanning; leave "$shown" ;;  # scanning mode
    "scanning/4 5 14") break ;;  # the run is over
    */) sleep 0.1 ;;  # a delay or the count-down
    *)
      # スタート and 次へ are button 12; otherwise answer with the shown buttons in
      # turn, so that a game that wants several different presses gets them.
      if [[ " $shown " == *" 12 "* ]]; then
        click_button 12
      else
        read -r -a choices <<<"$shown"
        click_button "${choices[$((turn % ${#choices[@]}))]}"
        turn=$((turn + 1))
      fi
      sleep 0.15
      ;;
  esac
done
exit_with_yes
if grep -E 'Sanitizer|runtime error' "$work/game.log"; then fail "sanitizer findings"; fi
echo "game session passed in ${SECONDS} s"
