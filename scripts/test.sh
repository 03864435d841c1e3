#!/usr/bin/env bash
# Installs what is missing, builds Zentrova with warnings as errors and runs every
# test: once in a normal build (game logic, the real Qt window offscreen, the data
# files, the game under Xvfb) and once under AddressSanitizer and
# UndefinedBehaviorSanitizer (the game logic, its pixels drawn by the real window's
# surface code, the Qt window offscreen and a scripted session of the real window);
# then builds the Debian package, starts it under Xvfb and runs its autopkgtest:
# installed and purged, or unpacked into a scratch folder when a zentrova is
# installed already; and last the Windows build, cross-compiled, with its tests under
# Wine (scripts/test-windows.sh).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

"$top/scripts/install-deps.sh" test
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

cmake -S "$top" -B "$top/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTROVA_WERROR=ON
cmake --build "$top/build-test" -j"$jobs"
cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZENTROVA_WERROR=ON \
  -DZENTROVA_SANITIZE=ON -DZENTROVA_REAL_PLATFORM=ON
cmake --build "$top/build-sanitize" -j"$jobs"

# The scripted session of the real window is four minutes of the game's own delays,
# mostly waiting: it runs beside everything else, in an X server of its own.
session_log="$top/build-sanitize/game_session.log"
ctest --test-dir "$top/build-sanitize" --output-on-failure -R '^game_session$' >"$session_log" 2>&1 &
session=$!
trap 'kill "$session" 2>/dev/null || true' EXIT

ctest --test-dir "$top/build-test" --output-on-failure -j"$jobs"
ctest --test-dir "$top/build-sanitize" --output-on-failure -j"$jobs" -E '^game_session$'
"$top/scripts/test-tsan.sh"
"$top/scripts/test-fuzz.sh"
"$top/tests/package/install_smoke.sh"
"$top/scripts/test-windows.sh"

session_status=0
wait "$session" || session_status=$?
cat "$session_log"
exit "$session_status"
