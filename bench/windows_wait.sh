#!/usr/bin/env bash
# CPU of the Windows game under Wine while it waits for a click: on the title, with
# its music driven (silently: Wine here has no MIDI device), and on game 1's result
# page, silent. Counts every thread of the game's process and of the prefix's
# wineserver, which carries the messages the game waits for.
#   bench/windows_wait.sh [EXE]   (build-windows/zentrova.exe unless given)
# Uses a Wine prefix of its own under build-windows/, made at the first run.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
bench_use_wine "${1:-}"
WINDOW_S=${BENCH_SECONDS:-10}
bench_start_x
bench_start_game
bench_wait_window
sleep "${BENCH_SETTLE:-5}"
# The server of this prefix: the one whose environment names it.
SERVER_PID=""
for pid in $(pgrep -f '^/usr/lib/wine/wineserver'); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && SERVER_PID=$pid
done
[[ -n $SERVER_PID ]] || { echo "bench: no wineserver for $WINEPREFIX" >&2; exit 2; }

bench_measure_cpu windows_title "$GAME_PID" "$SERVER_PID"
# Game 1 in practice mode, its 25 s left to run out: the result page, silent.
bench_click 12; sleep 1   # title: スタート
bench_click 5; sleep 1    # mode select: 2 (practice)
bench_click 3; sleep 1    # practice menu: game 1
bench_click 12            # rules: スタート
sleep 36                  # the count-down, the whole time budget and the result's sounds
bench_measure_cpu windows_result "$GAME_PID" "$SERVER_PID"
