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

work="$(mktemp -d)"
x_pid=""
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
# Neither Mono nor Gecko: making the prefix asks for neither, and no test needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
  wineserver -k 2>/dev/null || true
  [ -z "$x_pid" ] || kill "$x_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# A free display, from a random start in 100..900.
display=$((100 + RANDOM % 800))
for _ in $(seq 50); do
  if [ ! -e "/tmp/.X11-unix/X$display" ] && [ ! -e "/tmp/.X$display-lock" ]; then
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    x_pid=$!
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$display" ] && break
      kill -0 "$x_pid" 2>/dev/null || break
      sleep 0.1
    done
    [ -e "/tmp/.X11-unix/X$display" ] && kill -0 "$x_pid" 2>/dev/null && break
    x_pid=""
  fi
  display=$((100 + (display - 99) % 800))
done
[ -n "$x_pid" ] || { echo "$0: no free X display" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"

# One server for the whole run, and Wine's own services started here, so that each
# program starts without them; they must not hold the output of the first test that
# would otherwise start them, for ctest waits for its end.
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >"$work/wineboot.log" 2>&1 </dev/null
wineserver -w  # the one that made the prefix, if it did
wineserver -p
wineboot >>"$work/wineboot.log" 2>&1 </dev/null

ctest --test-dir "$build" --output-on-failure -j"$jobs"
