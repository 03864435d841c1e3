#!/usr/bin/env bash
# Installs what is missing, builds Zentrova and starts it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

"$top/scripts/install-deps.sh" play
# The tests, the data tool and the benchmarks need more packages; scripts/test.sh builds them.
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$top/build" -j"$(nproc)" --target zentrova
exec "$top/build/zentrova"
