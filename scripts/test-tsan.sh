#!/usr/bin/env bash
# Builds the audio tests under ThreadSanitizer in a folder of their own (build-tsan)
# and runs them: the mixer, the music ring (numbered frames between two threads), the
# upsampler, the sequencer and the disk device. scripts/test.sh calls it once the
# packages are installed; any race ThreadSanitizer sees fails its suite.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

cmake -S "$top" -B "$top/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTROVA_WERROR=ON -DZENTROVA_TSAN=ON
cmake --build "$top/build-tsan" -j"$(nproc)" --target zentrova_audio_tests

# ThreadSanitizer keeps its shadow memory at fixed addresses, and a kernel that
# randomises mappings over more bits than it expects stops it at start ("unexpected
# memory mapping"); without address randomisation for this run it always starts.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi
# One suite after the other: the disk device runs on the real clock, and a few
# seconds in all are not worth crowding it on a small machine.
"${norandom[@]}" ctest --test-dir "$top/build-tsan" --output-on-failure -L '^tsan$'
