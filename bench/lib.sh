# Shared helpers for the bench scripts: a private X server, the game's path, clean-up,
# and CPU sampling from /proc. Sourced, never run.

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO_DIR=$(cd "$BENCH_DIR/.." && pwd)

# The game: $1 if given, else build/zentrova of the repository.
bench_find_game() {
    local game=${1:-$REPO_DIR/build/zentrova}
    if [[ ! -x $game ]]; then
        echo "bench: no game at $game (build it, or pass its path)" >&2
        exit 2
    fi
    GAME=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")
    GAME_DIR=$(dirname "$GAME")
}

# A bench program built beside the game (bench/CMakeLists.txt): sets PROBE.
bench_find_probe() {
    PROBE=$GAME_DIR/$1
    if [[ ! -x $PROBE ]]; then
        echo "bench: no $PROBE (build the bench folder: cmake --build BUILD --target $1)" >&2
        exit 2
    fi
}

BENCH_PIDS=()
BENCH_TMP=$(mktemp -d /tmp/zentrova-bench.XXXXXX)

bench_cleanup() {
    local pid i
    # Newest first: the game before its window manager before the X server.
    for ((i = ${#BENCH_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${BENCH_PIDS[i]}
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${BENCH_PIDS[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    BENCH_PIDS=()
    rm -rf "$BENCH_TMP"
}
trap bench_cleanup EXIT
trap 'exit 130' INT TERM

# Remembers a process of ours so the clean-up ends it.
bench_track() { BENCH_PIDS+=("$1"); }

# Ends one process of ours now (and forgets it).
bench_stop() {
    local pid=$1 keep=() p
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    for p in "${BENCH_PIDS[@]}"; do [[ $p == "$pid" ]] || keep+=("$p"); done
    BENCH_PIDS=("${keep[@]}")
}

# Starts Xvfb on the first free display of ZENTROVA_X_DISPLAYS ("first last", :90 to
# :189 unless set), and openbox on it unless BENCH_NO_WM=1. Exports DISPLAY.
bench_start_x() {
    local n range=(${ZENTROVA_X_DISPLAYS:-90 189})
    for ((n = range[0]; n <= range[1]; n++)); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$BENCH_TMP/xvfb.log" 2>&1 &
        local pid=$!
        bench_track "$pid"
        for _ in $(seq 100); do
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=":$n"
                break 2
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        bench_stop "$pid"
    done
    if [[ -z ${DISPLAY:-} ]] || ! xdpyinfo >/dev/null 2>&1; then
        echo "bench: could not start Xvfb" >&2
        exit 2
    fi
    if [[ ${BENCH_NO_WM:-0} != 1 ]]; then
        openbox --sm-disable >"$BENCH_TMP/openbox.log" 2>&1 &
        bench_track $!
        sleep 0.3
    fi
}

# Qt and SDL settings common to every run: X11 through our server, no desktop
# integration that would add threads of its own.
bench_env() {
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR=$BENCH_TMP/xdg
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE
}

# The Windows game under Wine: GAME and GAME_DIR from $1 (build-windows/zentrova.exe
# unless given), a Wine prefix of the bench's own (WINEPREFIX, else one kept under
# build-windows/), started through wine and its server ended with the bench.
bench_use_wine() {
    GAME=$(realpath "${1:-$REPO_DIR/build-windows/zentrova.exe}")
    [[ -f $GAME ]] || { echo "bench: no game at $GAME (scripts/windows.sh builds it)" >&2; exit 2; }
    GAME_DIR=$(dirname "$GAME")
    BENCH_RUNNER=wine
    export WINEPREFIX=${WINEPREFIX:-$REPO_DIR/build-windows/wineprefix-bench} WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    [[ -f $WINEPREFIX/system.reg ]] || { wineboot -i >/dev/null 2>&1; wineserver -w; }
    trap 'wineserver -k 2>/dev/null || true; bench_cleanup' EXIT
}

# Starts the game, through BENCH_RUNNER when set (wine for the Windows game); sets
# GAME_PID.
bench_start_game() {
    ${BENCH_RUNNER:-} "$GAME" >"$BENCH_TMP/game.log" 2>&1 &
    GAME_PID=$!
    bench_track "$GAME_PID"
}

# Waits until the game's window is mapped; sets GAME_WIN.
bench_wait_window() {
    GAME_WIN=
    for _ in $(seq 200); do
        GAME_WIN=$(xdotool search --onlyvisible --name '^Zentrova Ver' 2>/dev/null | head -1 || true)
        [[ -n $GAME_WIN ]] && return 0
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    echo "bench: the game's window did not appear" >&2
    cat "$BENCH_TMP/game.log" >&2
    exit 2
}

# Clicks button i (0..14) in the window's client area.
bench_click() {
    local i=$1 x y
    if ((i < 10)); then
        x=$((4 + 48 * i + 20)); y=$((304 + 20))
    else
        x=$((4 + 96 * (i - 10) + 44)); y=$((352 + 20))
    fi
    xdotool mousemove --window "$GAME_WIN" "$x" "$y" click 1
}

# One line per live thread of a process: "tid ns-on-cpu context-switches name".
bench_threads() {
    local t ns ctx
    for t in /proc/"$1"/task/*; do
        read -r ns _ <"$t/schedstat" 2>/dev/null || continue
        ctx=$(awk '/ctxt_switches/ { s += $2 } END { print s }' "$t/status" 2>/dev/null) || continue
        echo "${t##*/} $ns $ctx $(tr ' ' '_' <"$t/comm")"
    done
}

# bench_measure_cpu NAME PID...: CPU and wake-ups of every thread of the processes
# over WINDOW_S seconds, a line per thread and RESULT lines cpu_NAME, wakeups_NAME.
bench_measure_cpu() {
    local name=$1 before after t0 t1 pid
    shift
    before=$(for pid in "$@"; do bench_threads "$pid"; done)
    t0=$(date +%s%N)
    sleep "$WINDOW_S"
    after=$(for pid in "$@"; do bench_threads "$pid"; done)
    t1=$(date +%s%N)
    echo "== $name: $(( (t1 - t0) / 1000000 )) ms"
    awk -v wall=$((t1 - t0)) -v name="$name" '
        FNR == NR { ns[$1] = $2; ctx[$1] = $3; next }
        ($1 in ns) {
            d = $2 - ns[$1]; c = $3 - ctx[$1]; cpu += d; wakes += c
            printf "   %-7s %-18s %6.3f %%  %6.1f wake-ups/s\n", $1, $4, 100 * d / wall, c * 1e9 / wall
        }
        END {
            printf "   all threads: %.3f %% of one core, %.1f wake-ups/s\n", 100 * cpu / wall, wakes * 1e9 / wall
            printf "RESULT cpu_%s %.3f\nRESULT wakeups_%s %.1f\n", name, 100 * cpu / wall, name, wakes * 1e9 / wall
        }' <(echo "$before") <(echo "$after")
}

# bench_measure_effect_latency [LABEL BUSY]: BENCH_PRESSES (80) real clicks on game 1's
# answers, 2 to 10 s apart, with BUSY busy loops running, recorded at the private
# server's sink (bench_start_pulse) beside paplay of the same waves, and each click's
# sound onset against the nearest paplays' (effect_onsets.py; its RESULT names end in
# _LABEL when given). A press is "after a silence" when the server lists the game's
# effects stream as corked just before it.
bench_measure_effect_latency() {
    local label=${1:-} events=$BENCH_TMP/events${1:+-$1}.txt recording=$BENCH_TMP/clicks${1:+-$1}.raw
    echo "== effect latency, ${BENCH_PRESSES:-80} clicks${label:+, $label} (${2:-0} busy loops)"
    bench_busy "${2:-0}"
    parec --device="$BENCH_SINK.monitor" --format=s16le --rate=44100 --channels=2 --latency-msec=10 --raw >"$recording" &
    local parec_pid=$!
    echo "start $EPOCHREALTIME" >"$events"
    bench_track "$parec_pid"
    bench_start_game
    bench_wait_window
    sleep 2
    bench_click 12; sleep 1   # title: スタート
    bench_click 5; sleep 1    # mode select: 2 (practice)
    local waves=(wave01.wav wave02.wav) presses=0 game=0 answer after wave gap
    # Seconds from one answer to the next (the 1 s pause and the next question
    # included): 22 of the question's 25 s a game, with one long silence in each.
    local gaps_a=(2.6 2.5 2.6 8 2.6 2.6 2.6 3 2.6 2.6) gaps_b=(2.4 2.4 2.4 10 2.4 2.4 2.4 2.4 2.4 2.4)
    while ((presses < ${BENCH_PRESSES:-80})); do
        bench_click 3; sleep 1    # practice menu: game 1
        bench_click 12            # rules: スタート
        sleep 4.5                 # the count-down and the first question
        for ((answer = 0; answer < 10; answer++)); do
            after=""
            [[ $(bench_stream_state effects) == corked ]] && after=after-silence
            echo "click $EPOCHREALTIME ? $after" >>"$events"
            bench_click 12        # ＝
            sleep 0.75
            wave=${waves[answer % 2]}
            echo "paplay $EPOCHREALTIME $wave" >>"$events"
            paplay "$GAME_DIR/wav/$wave" &
            if ((game % 2)); then gap=${gaps_b[answer]}; else gap=${gaps_a[answer]}; fi
            sleep "$(awk -v g="$gap" 'BEGIN { print g - 0.75 }')"
            presses=$((presses + 1))
        done
        game=$((game + 1))
        sleep 5                    # the result page counts its score up
        bench_click 12; sleep 1.5  # the result: 次へ, back to the practice menu
    done
    sleep 1
    bench_stop "$GAME_PID"
    echo "stop $EPOCHREALTIME" >>"$events"
    bench_stop "$parec_pid"
    bench_unbusy
    # BENCH_KEEP: a folder to keep the recordings and the events in, for listening.
    [[ -n ${BENCH_KEEP:-} ]] && mkdir -p "$BENCH_KEEP" && cp "$recording" "$events" "$BENCH_KEEP"/
    python3 "$BENCH_DIR/effect_onsets.py" "$recording" "$events" ${label:+--label "$label"}
}

# Starts a PulseAudio server of our own with one null sink (BENCH_SINK, 44.1 kHz) on
# a socket in BENCH_TMP (scripts/private-pulse.sh), never the machine's, and points
# the game, paplay and parec at it. The game talks to it through libpulse itself.
bench_start_pulse() {
    BENCH_PULSE=$BENCH_TMP/pulse
    BENCH_SINK=zentrova_null
    if ! "$REPO_DIR/scripts/private-pulse.sh" start "$BENCH_PULSE"; then
        echo "bench: the private PulseAudio server did not start" >&2
        exit 2
    fi
    bench_track "$(cat "$BENCH_PULSE/pid")"
    export $("$REPO_DIR/scripts/private-pulse.sh" env "$BENCH_PULSE")
    unset SDL_AUDIODRIVER
}

# bench_busy N: N busy loops (a loaded machine) until bench_unbusy.
BENCH_BUSY_PIDS=()
bench_busy() {
    local i
    for ((i = 0; i < $1; i++)); do
        sh -c 'while :; do :; done' &
        BENCH_BUSY_PIDS+=($!)
        bench_track $!
    done
}
bench_unbusy() {
    local pid
    for pid in "${BENCH_BUSY_PIDS[@]}"; do bench_stop "$pid"; done
    BENCH_BUSY_PIDS=()
}

# bench_stream_state NAME: "running", "corked" or "absent", as the server lists the
# game's stream of that name ("effects", "music").
bench_stream_state() { "$REPO_DIR/scripts/private-pulse.sh" stream "$BENCH_PULSE" "$1"; }
