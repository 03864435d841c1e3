#!/bin/sh
# Packs PNG icons, given from the smallest to the largest (at most 256 px a side),
# into one Windows .ico file, which holds them as they are (Windows Vista and later
# read PNG entries): pack-ico.sh OUT.ico 16.png 32.png ...
set -eu
out=$1
shift

# A little-endian number of $2 bytes.
le() {
    value=$1 bytes=$2
    while [ "$bytes" -gt 0 ]; do
        printf "\\$(printf '%03o' $((value & 255)))"
        value=$((value >> 8))
        bytes=$((bytes - 1))
    done
}

# Width and height of a PNG, from its IHDR chunk.
png_side() {
    od -An -tu1 -j"$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
}

tmp=$out.tmp
{
    le 0 2
    le 1 2
    le $# 2
    offset=$((6 + 16 * $#))
    for png in "$@"; do
        width=$(png_side "$png" 16)
        height=$(png_side "$png" 20)
        if [ "$width" -gt 256 ] || [ "$height" -gt 256 ]; then
            echo "pack-ico.sh: $png is larger than 256 px" >&2
            exit 1
        fi
        size=$(wc -c <"$png")
        le $((width % 256)) 1   # 256 is written as 0
        le $((height % 256)) 1
        le 0 1                  # no palette
        le 0 1
        le 1 2                  # planes
        le 32 2                 # bits per pixel
        le "$size" 4
        le "$offset" 4
        offset=$((offset + size))
    done
    cat "$@"
} >"$tmp"
mv "$tmp" "$out"
