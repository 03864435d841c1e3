#!/usr/bin/env bash
# Renews the recorded screens and sounds of the scripted run that the timeline test
# compares with (tests/reference/timeline) and the gallery page docs/screens.md, after
# a change of what the game shows or plays on purpose. Review the changes, then commit.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

"$top/scripts/install-deps.sh"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

cmake -S "$top" -B "$top/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTROVA_WERROR=ON
cmake --build "$top/build-test" -j"$(nproc)" --target renew_references
git -C "$top" status --short -- tests/reference docs/screens.md
