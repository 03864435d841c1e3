#!/usr/bin/env bash
# The game's command line, without any display: --help and --version answer on
# standard output and end with status 0; any other argument is refused in one line on
# standard error with status 2, before anything looks for a display.
set -u
game="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {  # run ARG...: the game's status, its output in $work/out and $work/err
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$game" "$@" >"$work/out" 2>"$work/err"
}

run --help
status=$?
[ "$status" -eq 0 ] || fail "--help: status $status"
head -n 1 "$work/out" | grep -qx 'Usage: zentrova \[--help | --version\]' || fail "--help: $(cat "$work/out")"
[ "$(wc -l <"$work/out")" -le 5 ] || fail "--help: more than a short text"
[ ! -s "$work/err" ] || fail "--help: stderr: $(cat "$work/err")"

run --version
status=$?
[ "$status" -eq 0 ] || fail "--version: status $status"
[ "$(cat "$work/out")" = "Zentrova $version" ] || fail "--version: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "--version: stderr: $(cat "$work/err")"

# The arguments, and the one the refusal names: the first that is not an option, or
# the word after one that takes none.
while IFS='|' read -r arguments named; do
  if [ -z "$arguments" ]; then set -- ""; else read -r -a words <<<"$arguments"; set -- "${words[@]}"; fi
  run "$@"
  status=$?
  [ "$status" -eq 2 ] || fail "'$arguments': status $status"
  [ ! -s "$work/out" ] || fail "'$arguments': stdout: $(cat "$work/out")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "'$arguments': not one line: $(cat "$work/err")"
  expected="zentrova: unexpected argument $named (zentrova --help lists the options)"
  [ "$(cat "$work/err")" = "$expected" ] || fail "'$arguments': $(cat "$work/err"), not: $expected"
done <<'EOF'
--bogus|--bogus
-platform xcb|-platform
--help x|x
--help --version|--version
--version extra|extra
-|-
|
EOF

echo "command line smoke test passed"
