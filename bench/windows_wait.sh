#!/usr/bin/env bash
# CPU of the Windows game under Wine while it waits for a click: on the title, with
# its music driven (silently: Wine here has no MIDI device), and on game 1's result
# page, silent. Counts every thread of the game's process and of the prefix's
# wineserver, which carries the messages the game waits for.
#   bench/windows_wait.sh [EXE]   (build-windows/zentrova.exe unless given)
# Uses a Wine prefix of its own under build-windows/, made at the first run.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
GAME=$(realpath "${1:-$REPO_DIR/build-windows/zentrova.exe}")
[[ -f $GAME ]] || { echo "bench: no game at $GAME (scripts/windows.sh builds it)" >&2; exit 2; }
WINDOW_S=${BENCH_SECONDS:-10}

export WINEPREFIX=${WINEPREFIX:-$REPO_DIR/build-windows/wineprefix-bench} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bench_start_x
[[ -f $WINEPREFIX/system.reg ]] || { wineboot -i >/dev/null 2>&1; wineserver -w; }
bench_cleanup_wine() { wineserver -k 2>/dev/null || true; bench_cleanup; }
trap bench_cleanup_wine EXIT

(cd "$(dirname "$GAME")" && exec wine "$GAME") >"$BENCH_TMP/game.log" 2>&1 &
GAME_PID=$!
bench_track "$GAME_PID"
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
