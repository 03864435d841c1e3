#!/usr/bin/env bash
# Effect latency on SDL's disk driver: the game's own sound code plays the four waves
# BENCH_PLAYS (50) times; zentrova_bench_latency (bench/src/effect_latency.cpp) says
# how it measures. No X server is needed.
# Usage: bench/effect_latency.sh [path/to/zentrova]   (the bench program beside it)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_find_game "${1:-}"
bench_find_probe zentrova_bench_latency
bench_env
# One device buffer of sleep per write (SDL's default), so the stream keeps real time.
unset SDL_DISKAUDIODELAY
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$BENCH_TMP/effects.raw" "$PROBE" "$GAME_DIR" 2> >(grep -v '^CRITICAL:' >&2)
