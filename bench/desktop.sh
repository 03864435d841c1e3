#!/usr/bin/env bash
# The game on a desktop-like session, side by side with the least Qt program of its
# kind (bench/src/minimal_window.cpp: a 480 x 405 window with one bold IPAGothic
# label). Xvfb with openbox, and a private PulseAudio server with a null sink on a
# socket and runtime folder of its own (scripts/private-pulse.sh), which the game
# reaches through libpulse; the machine's own sound server is never touched. Figures:
#  startup   exec to the title on screen (zentrova_bench_startup, the game's own
#            start-up) and to the minimal window on screen (zentrova_bench_floor), in
#            turn, BENCH_RUNS (11) each: medians and their ratio
#  memory    VmRSS and VmHWM of the game at the title with its music after
#            BENCH_SETTLE (5) s, against the minimal window's; shared libraries mapped;
#            then the same with each large General MIDI soundfont (fluid-soundfont-gm,
#            opl3-soundfont: scripts/install-deps.sh bench) as the system's default
#            one and no TimGM6mb, VmHWM being the peak while the piece renders
#  cpu       CPU and wake-ups (voluntary + involuntary context switches) over all
#            threads for BENCH_SECONDS (10): the title with music, and game 1's result
#            page (no music, no sound)
#  loop      each piece (the title's bgm2.mid, the menus' bgm1.mid) recorded from
#            the sink's monitor over BENCH_LOOPS (5) restarts, quiet and with
#            BENCH_BUSY busy loops (bench/loop_gap.py: start to start against the
#            piece's length, the gap at the loop, dropouts); BENCH_PIECES="bgm2"
#            measures only that one
#  latency   BENCH_PRESSES (80) real clicks (xdotool) on game 1's answers, 2 to 10 s
#            apart, each followed by paplay of one of the game's waves, recorded from
#            the sink's monitor (bench/effect_onsets.py: click to onset above the
#            nearest paplays'); once on a quiet machine and once with BENCH_BUSY (15)
#            busy loops running. A press is "after a silence" when the server lists
#            the game's effects stream as corked just before it.
#  exit      Yes in the exit question (a key press) to the process's end, at the
#            title with its music, BENCH_EXITS (5) times each: quiet, with
#            BENCH_BUSY busy loops, and with the sound server stopped (SIGSTOP)
# BENCH_KEEP=FOLDER keeps the recordings (raw 44.1 kHz stereo) for a listening check.
# BENCH_PARTS="startup memory cpu loop latency exit" (the default: all) runs only those.
# Usage: bench/desktop.sh [path/to/zentrova]   (the bench programs beside it)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_find_game "${1:-}"
bench_find_probe zentrova_bench_floor
FLOOR=$PROBE
bench_find_probe zentrova_bench_startup
RUNS=${BENCH_RUNS:-11}
WINDOW_S=${BENCH_SECONDS:-10}
for tool in pulseaudio pactl parec paplay xdotool openbox Xvfb; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done

bench_start_x
bench_env
bench_start_pulse

wanted() { [[ " ${BENCH_PARTS:-startup memory cpu loop latency exit} " == *" $1 "* ]]; }
BUSY=${BENCH_BUSY:-15}

# ---- start-up

if wanted startup; then
echo "== start-up, $RUNS runs each, in turn"
: >"$BENCH_TMP/game.ms"
: >"$BENCH_TMP/floor.ms"
for ((i = 0; i < RUNS; i++)); do
    (export ZENTROVA_BENCH_T0=$EPOCHREALTIME; exec "$PROBE") 2>>"$BENCH_TMP/probe.err" | sed -n 's/^TITLE_MS //p' >>"$BENCH_TMP/game.ms"
    (export ZENTROVA_BENCH_T0=$EPOCHREALTIME; exec "$FLOOR") 2>>"$BENCH_TMP/probe.err" | sed -n 's/^TITLE_MS //p' >>"$BENCH_TMP/floor.ms"
done
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
game_ms=$(median "$BENCH_TMP/game.ms")
floor_ms=$(median "$BENCH_TMP/floor.ms")
if [[ -z $game_ms || -z $floor_ms ]]; then
    echo "bench: a probe printed no time" >&2
    cat "$BENCH_TMP/probe.err" >&2
    exit 1
fi
echo "exec to title on screen: median $game_ms ms (runs: $(sort -g "$BENCH_TMP/game.ms" | tr '\n' ' '))"
echo "exec to the minimal window on screen: median $floor_ms ms (runs: $(sort -g "$BENCH_TMP/floor.ms" | tr '\n' ' '))"
echo "RESULT startup_ms $game_ms"
echo "RESULT floor_startup_ms $floor_ms"
echo "RESULT startup_ratio $(awk -v g="$game_ms" -v f="$floor_ms" 'BEGIN { printf "%.2f", g / f }')"
fi

# ---- memory, then CPU and wake-ups in the same game

kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }
libraries() { awk '$6 ~ /\.so/ { print $6 }' "/proc/$1/maps" | sort -u | wc -l; }

if wanted memory || wanted cpu; then
if wanted memory; then
    ZENTROVA_BENCH_STAY=1 "$FLOOR" >/dev/null 2>&1 &
    floor_pid=$!
    bench_track "$floor_pid"
fi
bench_start_game
bench_wait_window
sleep "${BENCH_SETTLE:-5}"
fi

if wanted memory; then
echo "== memory"
floor_rss=$(kb "$floor_pid" VmRSS)
rss=$(kb "$GAME_PID" VmRSS)
hwm=$(kb "$GAME_PID" VmHWM)
echo "the title with music: VmRSS $((rss / 1024)) MB, VmHWM $((hwm / 1024)) MB, $(libraries "$GAME_PID") shared libraries"
echo "the minimal window: VmRSS $((floor_rss / 1024)) MB, $(libraries "$floor_pid") shared libraries"
echo "RESULT rss_mb $(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')"
echo "RESULT hwm_mb $(awk -v k="$hwm" 'BEGIN { printf "%.1f", k / 1024 }')"
echo "RESULT floor_rss_mb $(awk -v k="$floor_rss" 'BEGIN { printf "%.1f", k / 1024 }')"
echo "RESULT rss_ratio $(awk -v g="$rss" -v f="$floor_rss" 'BEGIN { printf "%.2f", g / f }')"
bench_stop "$floor_pid"
fi

if wanted cpu; then
bench_measure_cpu title "$GAME_PID"
# Game 1 in practice mode, its 25 s left to run out: the result page, silent.
bench_click 12; sleep 1   # title: スタート
bench_click 5; sleep 1    # mode select: 2 (practice)
bench_click 3; sleep 1    # practice menu: game 1
bench_click 12            # rules: スタート
sleep 33                  # the count-down and the whole time budget
sleep 3                   # the result's sound, and the streams closing
echo "the game's streams on the result page: effects $(bench_stream_state effects), music $(bench_stream_state music)"
bench_measure_cpu result "$GAME_PID"
fi
if wanted memory || wanted cpu; then bench_stop "$GAME_PID"; fi

# The game in a mount namespace of its own where /usr/share/sounds/sf2 holds only
# default-GM.sf2, a link to the large soundfont: as on a system with that one alone.
if wanted memory; then
for soundfont in FluidR3_GM.sf2 OPL-3_FM_128M.sf2; do
    if [[ ! -f /usr/share/sounds/sf2/$soundfont ]]; then
        echo "bench: /usr/share/sounds/sf2/$soundfont is not installed (scripts/install-deps.sh bench)"
        continue
    fi
    real=$BENCH_TMP/sf2-real
    mkdir -p "$real"
    unshare --mount --propagation private sh -c '
        mount --bind /usr/share/sounds/sf2 "$1" && mount -t tmpfs sf2 /usr/share/sounds/sf2 &&
        ln -s "$1/$2" /usr/share/sounds/sf2/default-GM.sf2 && exec "$3"' sh "$real" "$soundfont" "$GAME" \
        >"$BENCH_TMP/game.log" 2>&1 &
    GAME_PID=$!
    bench_track "$GAME_PID"
    bench_wait_window
    sleep "${BENCH_SETTLE:-5}"
    name=$(basename "$soundfont" .sf2 | tr 'A-Z-' 'a-z_')
    rss=$(kb "$GAME_PID" VmRSS)
    hwm=$(kb "$GAME_PID" VmHWM)
    echo "== memory with $soundfont ($(($(stat -L -c %s "/usr/share/sounds/sf2/$soundfont") / 1048576)) MB) alone"
    echo "the title with music: VmRSS $((rss / 1024)) MB, peak (VmHWM) $((hwm / 1024)) MB while the piece rendered"
    [[ -s $BENCH_TMP/game.log ]] && sed 's/^/   the game said: /' "$BENCH_TMP/game.log"
    echo "RESULT rss_mb_$name $(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')"
    echo "RESULT hwm_mb_$name $(awk -v k="$hwm" 'BEGIN { printf "%.1f", k / 1024 }')"
    bench_stop "$GAME_PID"
done
fi

# ---- the music through the sink, both pieces

# measure_loop PIECE LABEL BUSY: the piece (bgm2.mid at the title, bgm1.mid at the
# practice menu) recorded from the sink's monitor over BENCH_LOOPS (5) restarts, with
# BUSY busy loops running; the player loops it by itself (bench/loop_gap.py).
measure_loop() {
local piece=$1 label=$2 loop_s record_s recording=$BENCH_TMP/$1-$2.raw
loop_s=$(python3 -c '
import importlib.util, sys
found = importlib.util.spec_from_file_location("lg", sys.argv[1])
lg = importlib.util.module_from_spec(found); found.loader.exec_module(lg)
print(int(lg.midi_timing(sys.argv[2])[2] / 1000) + 1)' "$BENCH_DIR/loop_gap.py" "$GAME_DIR/bgm/$piece.mid")
record_s=$((${BENCH_LOOPS:-5} * loop_s + ${BENCH_EXTRA:-6}))
echo "== $piece.mid, $label ($3 busy loops), recorded from the sink's monitor for $record_s s"
bench_busy "$3"
local parec_pid
record() {
    parec --device="$BENCH_SINK.monitor" --format=s16le --rate=44100 --channels=2 --latency-msec=10 --raw >"$recording" &
    parec_pid=$!
    bench_track "$parec_pid"
}
# The title's piece from before the game starts, so that its first start is heard whole.
[[ $piece == bgm2 ]] && record
bench_start_game
bench_wait_window
sleep 2
if [[ $piece == bgm1 ]]; then
    # To game 1's silent result page (the menus' music stopped by the game), so that
    # the practice menu starts the piece afresh once the recording runs.
    bench_click 12; sleep 1   # title: スタート
    bench_click 5; sleep 1    # mode select: 2 (practice)
    bench_click 3; sleep 1    # practice menu: game 1
    bench_click 12            # rules: スタート
    sleep 36                  # the count-down, the time budget, the result's sounds
    record
    sleep 1
    bench_click 12            # the result: 次へ, the practice menu's music
fi
sleep "$record_s"
bench_stop "$GAME_PID"
bench_stop "$parec_pid"
bench_unbusy
[[ -n ${BENCH_KEEP:-} ]] && mkdir -p "$BENCH_KEEP" && cp "$recording" "$BENCH_KEEP"/
python3 "$BENCH_DIR/loop_gap.py" --label "${piece}_$label" "$GAME_DIR/bgm/$piece.mid" "$recording" || true
}

if wanted loop; then
    for piece in ${BENCH_PIECES:-bgm2 bgm1}; do
        measure_loop "$piece" quiet 0
        measure_loop "$piece" loaded "$BUSY"
    done
fi

# ---- effect latency

if wanted latency; then
    bench_measure_effect_latency quiet 0
    bench_measure_effect_latency loaded "$BUSY"
fi

# ---- Yes to the end of the process

# measure_exit LABEL BUSY [stopped]: the game at its title, Exit, the question, Yes.
measure_exit() {
local label=$1 ms=() i t0
echo "== Yes to the process's end, ${BENCH_EXITS:-5} times, $label"
bench_busy "$2"
for ((i = 0; i < ${BENCH_EXITS:-5}; i++)); do
    bench_start_game
    bench_wait_window
    sleep 3                   # the title music plays
    [[ ${3:-} == stopped ]] && kill -STOP "$(cat "$BENCH_PULSE/pid")"
    bench_click 14            # 終了
    for _ in $(seq 200); do xdotool search --onlyvisible --name '^確認$' >/dev/null 2>&1 && break; sleep 0.05; done
    t0=$EPOCHREALTIME
    xdotool key Return        # はい, the default button
    wait "$GAME_PID" 2>/dev/null
    ms+=("$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", 1000 * (b - a) }')")
    bench_stop "$GAME_PID"
    [[ ${3:-} == stopped ]] && kill -CONT "$(cat "$BENCH_PULSE/pid")"
done
bench_unbusy
local sorted=($(printf '%s\n' "${ms[@]}" | sort -g))
echo "key press to the process's end: ${sorted[*]} ms"
echo "RESULT exit_max_ms_$label ${sorted[-1]}"
}

if wanted exit; then
    measure_exit quiet 0
    measure_exit loaded "$BUSY"
    measure_exit stopped 0 stopped
fi
