#!/usr/bin/env bash
# Start-up time and memory of the game.
#  Time: from exec to the title screen on screen, median of BENCH_RUNS (11) runs.
#   Method: zentrova_bench_startup (built beside the game from bench/) is the game's
#   own start-up and ProgMain::RunProgram on a QtPlatform subclass; at the repaint that
#   follows loading pic/title.gif it waits until the X server has mapped and exposed
#   the window, repaints, flushes the events and prints the milliseconds since the
#   moment this script noted (bash's $EPOCHREALTIME, taken in the child just before
#   exec, so no fork of ours is counted). Xvfb with openbox, as a desktop would.
#  Memory: the real game at its title screen with the music playing into SDL's disk
#   driver (/dev/null); VmRSS and VmHWM from /proc after BENCH_SETTLE (4) seconds.
#  Both at each screen scale of BENCH_SCALES (QT_SCALE_FACTOR; "1 2" unless set).
# Usage: bench/startup.sh [path/to/zentrova]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_find_game "${1:-}"
bench_find_probe zentrova_bench_startup
RUNS=${BENCH_RUNS:-11}

bench_start_x
bench_env

# One scale of the screen (QT_SCALE_FACTOR); figures other than at 1 carry the scale
# in their names, e.g. startup_median_2x.
measure() {
    local scale=$1 suffix=""
    [[ $scale == 1 ]] || suffix="_${scale}x"
    echo "--- screen scale $scale"
    local times=() out t i
    for ((i = 0; i < RUNS; i++)); do
        out=$( (export QT_SCALE_FACTOR=$scale ZENTROVA_BENCH_T0=$EPOCHREALTIME; exec "$PROBE") 2>"$BENCH_TMP/probe.err" ) || true
        t=$(sed -n 's/^TITLE_MS //p' <<<"$out")
        if [[ -z $t ]]; then
            echo "bench: the probe printed no time" >&2
            cat "$BENCH_TMP/probe.err" >&2
            exit 1
        fi
        times+=("$t")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk -v suffix="$suffix" '
        { v[NR] = $1 }
        END {
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "exec to title on screen, %d runs: median %.1f ms, min %.1f ms, max %.1f ms\n", NR, m, v[1], v[NR]
            printf "RESULT startup_median%s %.1f\n", suffix, m
        }'

    # Memory, on the real executable.
    bench_start_game QT_SCALE_FACTOR="$scale" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
    bench_wait_window
    sleep "${BENCH_SETTLE:-4}"
    local rss hwm
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$GAME_PID/status")
    hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$GAME_PID/status")
    echo "title screen with music (disk driver): VmRSS $((rss / 1024)).$(( (rss % 1024) * 10 / 1024 )) MB, VmHWM $((hwm / 1024)).$(( (hwm % 1024) * 10 / 1024 )) MB"
    # Where the memory is, largest mappings first (resident kB).
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = $6 == "" ? "[anon]" : $6 } /^Rss:/ { r[name] += $2 }
         END { for (n in r) printf "%8d kB  %s\n", r[n], n }' "/proc/$GAME_PID/smaps" | sort -rn | head -"${BENCH_TOP:-8}" | sed 's/^/   /'
    echo "RESULT rss_mb$suffix $(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')"
    echo "RESULT hwm_mb$suffix $(awk -v k="$hwm" 'BEGIN { printf "%.1f", k / 1024 }')"
    bench_stop "$GAME_PID"
}

for scale in ${BENCH_SCALES:-1 2}; do measure "$scale"; done
