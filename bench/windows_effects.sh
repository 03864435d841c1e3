#!/usr/bin/env bash
# Effect latency of the Windows game under Wine, through Wine's PulseAudio driver to
# a private server with a null sink (never the machine's own): real clicks on game 1's
# answers, each sound's onset at the sink against paplay's of the same wave.
#   bench/windows_effects.sh [EXE]   (build-windows/zentrova.exe unless given)
# BENCH_PRESSES (80) sets the number of clicks.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
bench_use_wine "${1:-}"
bench_start_x
bench_start_pulse
bench_measure_effect_latency
