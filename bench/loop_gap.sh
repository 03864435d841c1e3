#!/usr/bin/env bash
# Loop gap of the title music: the game sits at its title screen with SDL's disk
# driver writing the mixed output (raw S16 stereo at the mixer's rate) to a file, for
# BENCH_LOOPS (2) times the piece's length + BENCH_EXTRA (6) seconds; bench/loop_gap.py then finds the silence
# between the end of the last note and the restart, and any long silence inside the
# piece. The disk driver's own pace, a sleep of whole milliseconds per buffer, runs a
# few per cent slow at the game's 10 ms period; the music, timed by its own samples,
# would slow down with it while the game restarts it by the wall clock, and cut the
# piece's end short. So the start-up probe (the game's own RunProgram) paces the
# driver by the wall clock instead, as a sound card's clock would, and the file's
# clock is checked against the wall clock and the drift printed.
# Usage: bench/loop_gap.sh [path/to/zentrova]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_find_game "${1:-}"
PIECE=$GAME_DIR/bgm/bgm2.mid
[[ -r $PIECE ]] || { echo "bench: no $PIECE" >&2; exit 2; }

bench_start_x
bench_env
# The mixer's output: 44100 Hz stereo (audio/AudioFormat.h).
RATE=${BENCH_RATE:-44100}
length_ms=$(python3 -c '
import importlib.util, sys
found = importlib.util.spec_from_file_location("lg", sys.argv[1])
lg = importlib.util.module_from_spec(found); found.loader.exec_module(lg)
print(round(lg.midi_timing(sys.argv[2])[2]))' "$BENCH_DIR/loop_gap.py" "$PIECE")
# Two restarts by default: the music tick keeps its own 1 s beat while each restart
# happens a little after a beat, so a later restart can miss its beat by a hair.
record_s=$(( ${BENCH_LOOPS:-2} * (length_ms + 999) / 1000 + ${BENCH_EXTRA:-6} ))
RAW=${BENCH_KEEP_RAW:-$BENCH_TMP/title.raw}
echo "recording the title music for $record_s s into $RAW"

PROBE=$GAME_DIR/zentrova_bench_startup
[[ -x $PROBE ]] || { echo "bench: no $PROBE (build the bench programs)" >&2; exit 2; }
T0=$EPOCHREALTIME
env ZENTROVA_BENCH_T0="$T0" ZENTROVA_BENCH_STAY=1 ZENTROVA_BENCH_SEQ=1 ZENTROVA_BENCH_PACE=1 \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 SDL_DISKAUDIOFILE="$RAW" "$PROBE" >"$BENCH_TMP/seq.log" 2>&1 &
GAME_PID=$!
bench_track "$GAME_PID"
sleep "$record_s"
bytes=$(stat -c %s "$RAW")
now=$EPOCHREALTIME
bench_stop "$GAME_PID"
awk -v b="$bytes" -v a0="$T0" -v a1="$now" -v rate="$RATE" 'BEGIN {
    a = b / 4 / rate; s = a1 - a0
    printf "disk driver wrote %.2f s of audio in %.2f s of wall time since exec (%.2f %% of real time)\n", a, s, 100 * a / s }'
plays=$(awk '$1 == "SEQ" && $3 == "play" { printf "%s%.0f", n++ ? "," : "", $2 }' "$BENCH_TMP/seq.log")
echo "music plays the game sent (ms after exec, wall clock): $plays"
python3 "$BENCH_DIR/loop_gap.py" --rate "$RATE" --plays "$plays" "$PIECE" "$RAW"
