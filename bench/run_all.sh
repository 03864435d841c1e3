#!/usr/bin/env bash
# Runs every bench and prints the figures against their targets.
# Usage: bench/run_all.sh [path/to/zentrova]   (the bench programs must sit beside it)
set -uo pipefail
DIR=$(cd "$(dirname "$0")" && pwd)
GAME=${1:-$DIR/../build/zentrova}
GAME_DIR=$(cd "$(dirname "$GAME")" && pwd)
OUT=$(mktemp -d /tmp/zentrova-run-all.XXXXXX)
trap 'rm -rf "$OUT"' EXIT

run() {
    local name=$1; shift
    echo "### $name" >&2
    "$@" >"$OUT/$name.txt" 2>&1
    local rc=$?
    grep -v '^RESULT' "$OUT/$name.txt" | grep -v ' 0.000 ms' >&2
    ((rc == 0)) || echo "($name ended with status $rc)" >&2
}

run cpu "$DIR/cpu_wait.sh" "$GAME"
run wait env QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$OUT" "$GAME_DIR/zentrova_bench_wait"
run startup "$DIR/startup.sh" "$GAME"
run loop "$DIR/loop_gap.sh" "$GAME"
run latency "$DIR/effect_latency.sh" "$GAME"

cat "$OUT"/*.txt | awk '
    $1 == "RESULT" { v[$2] = $3 }
    function row(what, key, unit, op, target,   val, ok) {
        if (!(key in v)) { printf "%-44s %12s   %-10s %s\n", what, "-", op " " target " " unit, "NOT RUN"; return }
        val = v[key] + 0
        ok = (op == "<=") ? (val <= target) : (val >= target)
        if (v[key] == "nan") ok = 0
        printf "%-44s %9s %-2s   %-10s %s\n", what, v[key], unit, op " " target " " unit, ok ? "ok" : "MISSED"
    }
    END {
        print ""
        printf "%-44s %12s   %-10s %s\n", "figure", "measured", "target", ""
        row("CPU, title, no sound device", "title", "%", "<=", 0.2)
        row("CPU, title, music playing", "title+snd", "%", "<=", 1.5)
        row("CPU, game-1 question, no sound device", "q1", "%", "<=", 0.2)
        row("CPU, game-1 question, sound device open", "q1+snd", "%", "<=", 1.5)
        row("WaitMs(1000) overshoot, median", "wait_median", "ms", "<=", 2)
        row("WaitMs(1000) overshoot, max", "wait_max", "ms", "<=", 2)
        row("timer label change lateness, median", "timer_median", "ms", "<=", 2)
        row("timer label change lateness, max", "timer_max", "ms", "<=", 2)
        row("start-up to title on screen, median", "startup_median", "ms", "<=", 150)
        row("start-up to title on screen, 200 %, median", "startup_median_2x", "ms", "<=", 150)
        row("VmRSS, title with music", "rss_mb", "MB", "<=", 50)
        row("VmHWM, title with music", "hwm_mb", "MB", "<=", 50)
        row("VmRSS, title with music, 200 %", "rss_mb_2x", "MB", "<=", 70)
        row("VmHWM, title with music, 200 %", "hwm_mb_2x", "MB", "<=", 70)
        row("title music loop gap (last note to restart)", "loop_gap_ms", "ms", "<=", 1500)
        row("longest silence inside the piece", "mid_silence_ms", "ms", "<=", 1000)
        row("sound device buffer", "device_buffer_ms", "ms", "<=", 12)
        row("effect latency, call to the device, p95", "latency_p95_ms", "ms", "<=", 25)
        row("effect latency, first play of each, max", "latency_first_max_ms", "ms", "<=", 25)
    }'
