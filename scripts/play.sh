#!/usr/bin/env bash
# Installs what is missing, builds Zentrova and starts it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$top/build" -j"$(nproc)" --target zentrova
exec "$top/build/zentrova"
