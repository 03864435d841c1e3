#!/usr/bin/env bash
# Cross-builds Zentrova for Windows with Debian's mingw-w64 (warnings as errors) and
# runs the Windows build's tests under Wine: the tests of what differs on Windows in
# src/platform/ and of the Windows platform, the core's tests through the fake
# platform and the sessions of the real program. Wine gets a prefix of the build
# folder's own (made once, then kept: making one takes a while) and an X server of
# its own; both go at the end.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-windows-test"
jobs="${JOBS:-$(nproc)}"

"$top/scripts/install-deps.sh" windows

cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTROVA_WERROR=ON
cmake --build "$build" -j"$jobs"

export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
# Neither Mono nor Gecko: making the prefix asks for neither, and no test needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# An X server of the run's own with a window manager, as the real game's sessions have.
. "$top/tests/smoke/x_session.sh"
trap 'wineserver -k 2>/dev/null || true; x_session_end' EXIT
start_x_anywhere

# One server for the whole run, and Wine's own services started here, so that each
# program starts without them; they must not hold the output of the first test that
# would otherwise start them, for ctest waits for its end.
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >"$work/wineboot.log" 2>&1 </dev/null
wineserver -w  # the one that made the prefix, if it did
wineserver -p
wineboot >>"$work/wineboot.log" 2>&1 </dev/null

ctest --test-dir "$build" --output-on-failure -j"$jobs"
