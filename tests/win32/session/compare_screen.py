#!/usr/bin/env python3
"""Compares the canvas of a screenshot of the game's window with a recorded screen.

  compare_screen.py exact SHOT REFERENCE
  compare_screen.py text SHOT REFERENCE [--scale S] [--free-line N]...

SHOT is the window's client area at S device pixels per game pixel; REFERENCE a
recorded 480 x 405 screen of tests/reference/timeline. Only the canvas (460 x 250 at
(8, 40)) is compared: the recorded screens hold no buttons or labels.

exact: every pixel the same (pictures, which both platforms copy as they are).

text: the two rasterisers draw the same text a little differently, so the screens
are compared by what a player sees: the same background and the same text lines,
each cut into texts at gaps of 20 game pixels (a blank or a punctuation mark makes a
gap of 8 to 12), where every line has the same ink colour and every text an ink box
within 1 game pixel (rounded up to device pixels) of the reference's, times S. A
free line (counted from 0, top down) holds what the game draws at random (a
question's numbers): only its height and colour are compared.

Exit status 0 when they match, 1 with the differences on stdout, 2 for a missing or
unreadable file (a missing reference is not a mismatch).
"""
import argparse
import math
import subprocess
import sys
from collections import Counter

CANVAS = (8, 40, 460, 250)  # x, y, width, height in game pixels
TOLERANCE = 1               # game pixels, for each side of an ink box
RUN_GAP = 20                # game pixels of no ink between two texts on one line
INK_CONTRAST = 96           # a channel this far from the background is ink


def read_image(path):
    """(width, height, rows of (r, g, b)) through ImageMagick's PPM."""
    try:
        ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        print(f"cannot read {path}: {error}")
        sys.exit(2)
    fields, at = [], 0
    while len(fields) < 4:
        while ppm[at:at + 1].isspace():
            at += 1
        start = at
        while not ppm[at:at + 1].isspace():
            at += 1
        fields.append(ppm[start:at])
    width, height = int(fields[1]), int(fields[2])
    data = ppm[at + 1:]
    rows = [[tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)]
    return width, height, rows


def canvas(image, scale, name):
    width, height, rows = image
    x, y, w, h = (round(v * scale) for v in CANVAS)
    if width < x + w or height < y + h:
        print(f"{name} is {width}x{height}, too small for the canvas at scale {scale}")
        sys.exit(1)
    return [row[x:x + w] for row in rows[y:y + h]]


def ink_lines(pixels, background, scale):
    """The text lines: [(top, bottom, [runs])], each run (left, top, right, bottom, colour)."""
    def is_ink(p):
        return max(abs(a - b) for a, b in zip(p, background)) >= INK_CONTRAST

    mask = [[is_ink(p) for p in row] for row in pixels]
    rows_with_ink = [any(row) for row in mask]
    lines, y = [], 0
    while y < len(mask):
        if not rows_with_ink[y]:
            y += 1
            continue
        top = y
        while y < len(mask) and rows_with_ink[y]:
            y += 1
        bottom = y - 1
        columns = [any(mask[r][x] for r in range(top, bottom + 1)) for x in range(len(mask[0]))]
        runs, x, gap = [], 0, max(1, round(RUN_GAP * scale))
        while x < len(columns):
            if not columns[x]:
                x += 1
                continue
            left, right, empty = x, x, 0
            while x < len(columns) and empty < gap:
                if columns[x]:
                    right, empty = x, 0
                else:
                    empty += 1
                x += 1
            ink = [(r, c) for r in range(top, bottom + 1) for c in range(left, right + 1) if mask[r][c]]
            run_top = min(r for r, _ in ink)
            run_bottom = max(r for r, _ in ink)
            colour = Counter(pixels[r][c] for r, c in ink).most_common(1)[0][0]
            runs.append((left, run_top, right, run_bottom, colour))
        lines.append((top, bottom, runs))
    return lines


def line_colour(runs):
    return Counter(run[4] for run in runs).most_common(1)[0][0]


def hex_colour(colour):
    return "#%02X%02X%02X" % colour


def compare_text(shot, reference, scale, free_lines):
    problems = []
    counts = Counter(p for row in reference for p in row)
    background = counts.most_common(1)[0][0]
    shot_counts = Counter(p for row in shot for p in row)
    if shot_counts.most_common(1)[0][0] != background:
        problems.append(f"background {hex_colour(shot_counts.most_common(1)[0][0])}, expected {hex_colour(background)}")

    expected = ink_lines(reference, background, 1)
    got = ink_lines(shot, background, scale)
    if len(got) != len(expected):
        problems.append(f"{len(got)} text lines, expected {len(expected)}: tops " +
                        f"{[line[0] for line in got]}, expected {[round(line[0] * scale) for line in expected]}")
        return problems
    tolerance = math.ceil(TOLERANCE * scale)
    for number, (line, want) in enumerate(zip(got, expected)):
        if number in free_lines:
            edges = [(line[0], want[0]), (line[1] + 1, want[1] + 1)]
            if any(abs(g - w * scale) > tolerance for g, w in edges) or line_colour(line[2]) != line_colour(want[2]):
                problems.append(f"line {number}: rows {line[0]}..{line[1]} in {hex_colour(line_colour(line[2]))}, "
                                f"expected {want[0] * scale:g}..{want[1] * scale:g} in {hex_colour(line_colour(want[2]))}")
            continue
        if len(line[2]) != len(want[2]):
            problems.append(f"line {number}: {len(line[2])} runs at x {[run[0] for run in line[2]]}, expected "
                            f"{len(want[2])} at x {[round(run[0] * scale) for run in want[2]]}")
            continue
        if line_colour(line[2]) != line_colour(want[2]):
            problems.append(f"line {number}: ink {hex_colour(line_colour(line[2]))}, expected "
                            f"{hex_colour(line_colour(want[2]))}")
        for index, (run, wanted) in enumerate(zip(line[2], want[2])):
            # Right and bottom edges are compared as the pixel after the ink, so that a
            # box scales as a whole.
            got_box = (run[0], run[1], run[2] + 1, run[3] + 1)
            want_box = (wanted[0], wanted[1], wanted[2] + 1, wanted[3] + 1)
            if any(abs(g - w * scale) > tolerance for g, w in zip(got_box, want_box)):
                problems.append(f"line {number} run {index}: ink box {got_box}, expected "
                                f"{tuple(round(v * scale, 1) for v in want_box)}")
    return problems


def compare_exact(shot, reference):
    if len(shot) != len(reference) or len(shot[0]) != len(reference[0]):
        return [f"canvas {len(shot[0])}x{len(shot)}, expected {len(reference[0])}x{len(reference)}"]
    differ = [(x, y) for y, (a, b) in enumerate(zip(shot, reference)) for x, (p, q) in enumerate(zip(a, b)) if p != q]
    if not differ:
        return []
    x, y = differ[0]
    return [f"{len(differ)} pixels differ; the first at canvas ({x}, {y}): {hex_colour(shot[y][x])}, "
            f"expected {hex_colour(reference[y][x])}"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["exact", "text"])
    parser.add_argument("shot")
    parser.add_argument("reference")
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--free-line", type=int, action="append", default=[])
    args = parser.parse_args()
    reference = canvas(read_image(args.reference), 1, args.reference)
    shot = canvas(read_image(args.shot), args.scale, args.shot)
    problems = compare_exact(shot, reference) if args.mode == "exact" else \
        compare_text(shot, reference, args.scale, set(args.free_line))
    for problem in problems:
        print(f"{args.shot} against {args.reference}: {problem}")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
