#!/usr/bin/env bash
# The screen comparison against faults made on purpose in recorded screens: a text
# moved by 1 px passes, by 2 px or in another colour it fails, a picture one pixel
# off fails, a missing reference is an error of its own, and a screen drawn at 1.5x
# matches at its scale only.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
references="$here/../../reference/timeline"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rules="$references/screen-004.png"
title="$references/screen-001.png"

# The rules' heading (canvas rows 20..43, window rows 60..83) moved by DX, DY.
moved() {
  convert "$rules" \( +clone -crop 460x30+8+57 +repage \) -fill white -draw 'rectangle 8,57,467,86' \
    -geometry "+$((8 + $1))+$((57 + $2))" -composite "$work/moved-$1-$2.png"
  echo "$work/moved-$1-$2.png"
}
convert "$rules" -fill '#FF0000' -opaque '#0000FF' "$work/red.png"
convert "$title" -fill '#123456' -draw 'point 240,165' "$work/pixel.png"
convert "$rules" -filter point -resize 150% "$work/scaled.png"

status=0
check() {  # check EXPECTED_STATUS WHAT ARGS...
  local expected=$1 what=$2
  shift 2
  python3 "$here/compare_screen.py" "$@" >"$work/out.txt" 2>&1
  local got=$?
  if [ "$got" -ne "$expected" ]; then
    echo "FAIL: $what: status $got, expected $expected"
    cat "$work/out.txt"
    status=1
  fi
}
check 0 "the rules against themselves" text "$rules" "$rules"
check 0 "the title against itself" exact "$title" "$title"
check 0 "a heading 1 px to the right" text "$(moved 1 0)" "$rules"
check 0 "a heading 1 px higher" text "$(moved 0 -1)" "$rules"
check 1 "a heading 2 px to the right" text "$(moved 2 0)" "$rules"
check 1 "a heading 2 px lower" text "$(moved 0 2)" "$rules"
check 1 "a red heading" text "$work/red.png" "$rules"
check 1 "a title one pixel off" exact "$work/pixel.png" "$title"
check 1 "a picture compared as text with another screen" text "$title" "$rules"
check 2 "a missing reference" text "$rules" "$work/none.png"
check 0 "the rules at 1.5x" text "$work/scaled.png" "$rules" --scale 1.5
check 1 "the rules at 1.5x taken for 1x" text "$work/scaled.png" "$rules"
[ "$status" -eq 0 ] && echo "screen comparison: 12 cases passed"
exit "$status"
