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

run desktop "$DIR/desktop.sh" "$GAME"
run wait env QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$OUT" "$GAME_DIR/zentrova_bench_wait"
# Its summary only: the table of every repaint is there when it is run by itself.
run screens sh -c '"$@" | grep -Ev "^ +[0-9]+ "' screens env XDG_RUNTIME_DIR="$OUT" "$GAME_DIR/zentrova_bench_screens"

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
        row("CPU, game 1 result page (silent)", "cpu_result", "%", "<=", 0.05)
        row("wake-ups, game 1 result page (silent)", "wakeups_result", "/s", "<=", 2)
        row("CPU, title with music", "cpu_title", "%", "<=", 0.8)
        row("wake-ups, title with music", "wakeups_title", "/s", "<=", 60)
        row("effect latency above paplay, p95, quiet", "latency_p95_ms_quiet", "ms", "<=", 25)
        row("first effect after a silence, p95, quiet", "latency_after_silence_p95_ms_quiet", "ms", "<=", 25)
        row("first effect after a silence, max, quiet", "latency_after_silence_max_ms_quiet", "ms", "<=", 50)
        row("first effect after a silence, p95, loaded", "latency_after_silence_p95_ms_loaded", "ms", "<=", 25)
        row("first effect after a silence, max, loaded", "latency_after_silence_max_ms_loaded", "ms", "<=", 50)
        row("clicks not heard", "clicks_missed_quiet", "", "<=", 0)
        row("clicks not heard, loaded", "clicks_missed_loaded", "", "<=", 0)
        row("Yes to the end of the process, max, quiet", "exit_max_ms_quiet", "ms", "<=", 500)
        row("Yes to the end of the process, max, loaded", "exit_max_ms_loaded", "ms", "<=", 500)
        row("Yes to the end of the process, server stopped", "exit_max_ms_stopped", "ms", "<=", 1000)
        row("exec to title / minimal window", "startup_ratio", "x", "<=", 1.3)
        row("VmRSS at the title with music / minimal window", "rss_ratio", "x", "<=", 1.4)
        for (p = 1; p <= 2; p++) for (l = 1; l <= 2; l++) {
            k = (p == 1 ? "bgm2" : "bgm1") "_" (l == 1 ? "quiet" : "loaded")
            row(k ": start to start off its length", "loop_period_error_ms_" k, "ms", "<=", 20)
            row(k ": loop gap (last note to restart)", "loop_gap_ms_" k, "ms", "<=", 1000)
            row(k ": dropouts", "dropouts_" k, "", "<=", 0)
        }
        row("WaitMs(1000) overshoot, median", "wait_median", "ms", "<=", 2)
        row("WaitMs(1000) overshoot, max", "wait_max", "ms", "<=", 2)
        row("timer label change lateness, median", "timer_median", "ms", "<=", 2)
        row("timer label change lateness, max", "timer_max", "ms", "<=", 2)
        row("slowest screen of the scripted run at 1.5", "screens_slowest_ms_at_1.5", "ms", "<=", 5)
        row("slowest screen of the scripted run at 2", "screens_slowest_ms_at_2", "ms", "<=", 5)
    }'
