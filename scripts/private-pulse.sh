#!/usr/bin/env bash
# A PulseAudio server of the caller's own, never the machine's: one null sink
# ("zentrova_null", 44.1 kHz) and a socket in FOLDER, with its own runtime and
# state folders. The tests and the benches play and record there. With
# ZENTROVA_PULSE=pipewire the server is PipeWire's pulse server instead (pipewire,
# wireplumber and pipewire-pulse on a session bus of their own), the same private way.
#   private-pulse.sh start FOLDER   starts it (again) and returns once it answers;
#                                   its pid is in FOLDER/pid, its socket FOLDER/native
#   private-pulse.sh stop FOLDER    ends it
#   private-pulse.sh env FOLDER     prints the environment that points clients at it
#   private-pulse.sh stream FOLDER NAME
#                                   prints "running", "corked" or "absent": what the
#                                   server lists of Zentrova's stream NAME (media.name)
set -euo pipefail
what=${1:-}
dir=${2:-}
[[ -n $what && -n $dir ]] || { echo "usage: $0 start|stop|env|stream FOLDER [NAME]" >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

client_env() {
    echo "PULSE_SERVER=unix:$dir/native"
    echo "PULSE_CLIENTCONFIG=$dir/client.conf"
}

# PipeWire and its session manager, once; pipewire-pulse, the pulse server, at every
# start (its pid is the one the callers stop and kill). Its null sink goes with it.
start_pipewire() {
    mkdir -p "$dir/run"
    chmod 700 "$dir" "$dir/run"
    export XDG_RUNTIME_DIR=$dir/run HOME=$dir XDG_CONFIG_HOME=$dir/config XDG_STATE_HOME=$dir/state
    if ! kill -0 "$(cat "$dir/session.pid" 2>/dev/null)" 2>/dev/null; then
        setsid dbus-run-session -- sh -c '
            pipewire & until [ -S "$XDG_RUNTIME_DIR/pipewire-0" ]; do sleep 0.05; done
            exec wireplumber' </dev/null >"$dir/session.log" 2>&1 &
        echo $! >"$dir/session.pid"
        for _ in $(seq 600); do [ -S "$dir/run/pipewire-0" ] && break; sleep 0.05; done
    fi
    rm -f "$dir/run/pulse/native"
    setsid pipewire-pulse </dev/null >"$dir/log" 2>&1 &
    echo $! >"$dir/pid"
    for _ in $(seq 600); do [ -S "$dir/run/pulse/native" ] && break; sleep 0.05; done
    ln -sf "$dir/run/pulse/native" "$dir/native"
    printf 'autospawn = no\ncookie-file = %s/cookie\n' "$dir" >"$dir/client.conf"
    env $(client_env) pactl load-module module-null-sink sink_name=zentrova_null rate=44100 >/dev/null &&
        env $(client_env) pactl set-default-sink zentrova_null
}

case "$what" in
start)
    if [[ ${ZENTROVA_PULSE:-} == pipewire ]]; then start_pipewire; exit; fi
    mkdir -p "$dir/run" "$dir/state"
    chmod 700 "$dir" "$dir/run"
    cat >"$dir/default.pa" <<PA
load-module module-null-sink sink_name=zentrova_null rate=44100
set-default-sink zentrova_null
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
PA
    printf 'autospawn = no\ncookie-file = %s/cookie\n' "$dir" >"$dir/client.conf"
    rm -f "$dir/native"
    HOME=$dir XDG_CONFIG_HOME=$dir XDG_RUNTIME_DIR=$dir/run PULSE_RUNTIME_PATH=$dir/run PULSE_STATE_PATH=$dir/state \
        setsid pulseaudio -n -F "$dir/default.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --disallow-exit --log-target=file:"$dir/log" </dev/null >/dev/null 2>&1 &
    echo $! >"$dir/pid"
    # A loaded machine may take a while: up to 30 s.
    for _ in $(seq 600); do
        env $(client_env) pactl info >/dev/null 2>&1 && exit 0
        kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
        sleep 0.05
    done
    echo "$0: the private PulseAudio server did not start" >&2
    cat "$dir/log" >&2 2>/dev/null || true
    exit 1
    ;;
stop)
    [[ -f $dir/session.pid ]] && kill -- "-$(cat "$dir/session.pid")" 2>/dev/null
    [[ -f $dir/pid ]] || exit 0
    pid=$(cat "$dir/pid")
    kill -CONT "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || exit 0; sleep 0.05; done
    kill -9 "$pid" 2>/dev/null || true
    ;;
env) client_env ;;
stream)
    env $(client_env) pactl list sink-inputs 2>/dev/null | awk -v want="media.name = \"${3:?a stream name}\"" '
        function judge() { if (named && ours) { print corked ? "corked" : "running"; found = 1; exit } }
        /^Sink Input #/ { judge(); named = 0; ours = 0; corked = 0 }
        /Corked: yes/ { corked = 1 }
        index($0, want) { named = 1 }
        /application.name = "Zentrova"/ { ours = 1 }
        END { if (!found) judge(); if (!found) print "absent" }'
    ;;
*) echo "usage: $0 start|stop|env|stream FOLDER [NAME]" >&2; exit 2 ;;
esac
