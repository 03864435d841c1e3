#!/usr/bin/env bash
# CPU the game burns while it waits, summed over all its threads, over 10 s:
#   title      the title screen, no sound device (SDL falls back to its dummy driver)
#   title+snd  the title screen with its music playing into SDL's disk driver (/dev/null)
#   q1         a game-1 question waiting for a press, no sound device
#   q1+snd     the same with the disk driver open
# The figure is the rise of /proc/PID/task/*/schedstat (ns on a CPU) over the window,
# as % of one core; utime+stime of the process is printed beside it as a check.
# Per-thread figures (CPU and wake-ups) are printed so a hungry thread shows itself.
# Usage: bench/cpu_wait.sh [path/to/zentrova]      (BENCH_SECONDS=10 by default)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_find_game "${1:-}"
SECONDS_WINDOW=${BENCH_SECONDS:-10}
HZ=$(getconf CLK_TCK)

bench_start_x
bench_env

# measure NAME: samples the running game over the window, prints a report, and a
# machine-readable line "RESULT name percent".
measure() {
    local name=$1 before after t0 t1 k0 k1
    before=$(bench_threads "$GAME_PID")
    k0=$(bench_ticks "$GAME_PID")
    t0=$(date +%s%N)
    sleep "$SECONDS_WINDOW"
    after=$(bench_threads "$GAME_PID")
    k1=$(bench_ticks "$GAME_PID")
    t1=$(date +%s%N)
    echo "== $name: $(( (t1 - t0) / 1000000 )) ms window, $(wc -l <<<"$after") threads"
    awk -v wall=$((t1 - t0)) -v ticks=$((k1 - k0)) -v hz="$HZ" -v name="$name" '
        FNR == NR { ns0[$1] = $3; sl0[$1] = $4; next }
        {
            d = $3 - ns0[$1]; s = $4 - sl0[$1]; total += d
            printf "   %-7s %-18s %8.3f ms  %6.2f %%  %7.1f wake-ups/s\n", $1, $2, d / 1e6, 100 * d / wall, s * 1e9 / wall
        }
        END {
            printf "   all threads: %.3f %% of one core (utime+stime: %.2f %%)\n", 100 * total / wall, 100 * ticks / hz * 1e9 / wall
            printf "RESULT %s %.3f\n", name, 100 * total / wall
        }' <(echo "$before") <(echo "$after")
}

run_title() {
    local name=$1; shift
    bench_start_game "$@"
    bench_wait_window
    sleep 2  # let the music start and the first paints settle
    measure "$name"
    bench_stop "$GAME_PID"
}

run_question() {
    local name=$1; shift
    bench_start_game "$@"
    bench_wait_window
    sleep 1.5
    bench_click 12; sleep 0.8   # title: スタート
    bench_click 5;  sleep 0.8   # mode select: 2 (practice)
    bench_click 3;  sleep 0.8   # practice menu: game 1
    bench_click 12              # rules: スタート
    sleep 5                     # the 4 s count-down, and the first question drawn
    measure "$name"             # well inside the 25 s budget
    bench_stop "$GAME_PID"
}

run_title title
run_title title+snd SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
run_question q1
run_question q1+snd SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
