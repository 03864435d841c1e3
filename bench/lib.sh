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

# bench_measure_effect_latency: BENCH_PRESSES (80) real clicks on game 1's answers,
# recorded at the private server's sink (bench_start_pulse) beside paplay of the same
# waves, and each click's sound onset against paplay's (effect_onsets.py).
bench_measure_effect_latency() {
    echo "== effect latency, ${BENCH_PRESSES:-80} clicks"
    EVENTS=$BENCH_TMP/events.txt
    parec --device=bench.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=10 --raw >"$BENCH_TMP/clicks.raw" &
    parec_pid=$!
    echo "start $EPOCHREALTIME" >"$EVENTS"
    bench_track "$parec_pid"
    bench_start_game
    bench_wait_window
    sleep 2
    bench_click 12; sleep 1   # title: スタート
    bench_click 5; sleep 1    # mode select: 2 (practice)
    waves=(wave01.wav wave02.wav)
    presses=0
    while ((presses < ${BENCH_PRESSES:-80})); do
        bench_click 3; sleep 1    # practice menu: game 1
        bench_click 12            # rules: スタート
        sleep 4.5                 # the count-down and the first question
        for ((answer = 0; answer < 10; answer++)); do
            # With nothing of the game's on the server the effects stream has closed:
            # this press is the first after a silence.
            after=""
            (($(pactl list short sink-inputs | wc -l) == 0)) && after=after-silence
            echo "click $EPOCHREALTIME ? $after" >>"$EVENTS"
            bench_click 12        # ＝
            sleep 0.75
            wave=${waves[answer % 2]}
            echo "paplay $EPOCHREALTIME $wave" >>"$EVENTS"
            paplay "$GAME_DIR/wav/$wave" &
            # Every other answer after a pause long enough for the stream to close.
            if ((answer % 2)); then sleep 2.5; else sleep 1.05; fi
            presses=$((presses + 1))
        done
        sleep 5                    # the result page counts its score up
        bench_click 12; sleep 1.5  # the result: 次へ, back to the practice menu
    done
    sleep 1
    bench_stop "$GAME_PID"
    echo "stop $EPOCHREALTIME" >>"$EVENTS"
    bench_stop "$parec_pid"
    # BENCH_KEEP: a folder to keep the recordings and the events in, for listening.
    [[ -n ${BENCH_KEEP:-} ]] && mkdir -p "$BENCH_KEEP" && cp "$BENCH_TMP"/{clicks.raw,events.txt} "$BENCH_KEEP"/
    python3 "$BENCH_DIR/effect_onsets.py" "$BENCH_TMP/clicks.raw" "$EVENTS"
}

# Starts a PulseAudio server of our own with one null sink ("bench", 44.1 kHz) on a
# socket in BENCH_TMP, never the machine's, and points SDL, paplay and parec at it.
bench_start_pulse() {
    local dir=$BENCH_TMP/pulse
    mkdir -p "$dir/run" "$dir/state"
    chmod 700 "$dir" "$dir/run"
    cat >"$dir/default.pa" <<PA
load-module module-null-sink sink_name=bench rate=44100
set-default-sink bench
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
PA
    echo "autospawn = no" >"$dir/client.conf"
    HOME=$dir XDG_CONFIG_HOME=$dir PULSE_RUNTIME_PATH=$dir/run PULSE_STATE_PATH=$dir/state \
        pulseaudio -n -F "$dir/default.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --disallow-exit --log-target=file:"$dir/log" >/dev/null 2>&1 &
    bench_track $!
    export PULSE_SERVER=unix:$dir/native PULSE_CLIENTCONFIG=$dir/client.conf
    export SDL_AUDIODRIVER=pulseaudio
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "bench: the private PulseAudio server did not start" >&2
    cat "$dir/log" >&2
    exit 2
}
