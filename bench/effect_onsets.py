#!/usr/bin/env python3
"""Effect latency from a recording of the sound server's output.

    effect_onsets.py RECORDING.raw EVENTS.txt [--label NAME]

RECORDING.raw is raw signed 16-bit stereo at 44100 Hz from `parec` of the sink's
monitor, started just after the wall-clock moment on the first line of EVENTS.txt
("start <seconds>") and stopped just after the one on the last ("stop <seconds>"):
the recording is that long but for the moment parec took to start, which is found
so. Every further line is "<kind> <seconds> <file> [after-silence]": kind "click"
for a real click that makes the game play a wave, "paplay" for paplay of <file>
started at that moment. The onset of each event is the first sample louder than the
threshold after at least 30 ms of quiet, searched from shortly before the event.

The recording's clock drifts against the wall clock (about 0.25 ms a second, and
more where parec loses data on a loaded machine), so no one offset holds for a
whole run: each paplay is looked for around the delay of the one before, and each
click is measured against the paplays nearest to it, before and after, whose delays (onset on the recording's clock minus
the moment on the wall clock) carry the recording's offset at that time together
with what any client pays. They place the window in which the click's onset is
looked for, and the paplays of the click's own wave, interpolated to its moment,
are taken away from its delay. A click's wave is told by how long it sounds: the
longest of the paplay files that it outlasts by half. Every click is either heard
or counted as missed. Prints a report and "RESULT name value" lines, the names
ending in _NAME with --label.
"""
import array
import statistics
import sys

RATE = 44100
THRESHOLD = 300
QUIET = RATE * 30 // 1000


def onset(left, begin, end):
    """The first loud sample in [begin, end) that follows QUIET quiet samples."""
    quiet = 0
    for i in range(max(begin, 0), min(end, len(left))):
        if abs(left[i]) > THRESHOLD:
            if quiet >= QUIET:
                return i
            quiet = 0
        else:
            quiet += 1
    return None


def sounding(left, begin):
    """Samples from `begin` until QUIET quiet samples in a row."""
    quiet = 0
    i = begin
    while i < len(left) and quiet < QUIET:
        quiet = quiet + 1 if abs(left[i]) <= THRESHOLD else 0
        i += 1
    return i - quiet - begin


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p * (len(ordered) - 1) + 0.5))]


def interpolated(points, t):
    """The delay at moment t from the (moment, delay) points nearest before and after."""
    before = [p for p in points if p[0] <= t]
    after = [p for p in points if p[0] > t]
    if before and after:
        (t0, d0), (t1, d1) = before[-1], after[0]
        return d0 + (d1 - d0) * (t - t0) / (t1 - t0)
    return (before[-1] if before else after[0])[1]


def first_offset(left, events, start):
    """Where the run's first events lie on the recording: the offset that lines the
    most of the first paplays up with onsets, and the clicks before them with onsets
    a little after them. A paplay follows every click by the same time, so the
    paplays alone would fit as well one pair earlier; the clicks tell the two apart."""
    onsets = []
    quiet = 0
    for i in range(min(len(left), RATE * 120)):
        if abs(left[i]) > THRESHOLD:
            if quiet >= QUIET:
                onsets.append(i / RATE)
            quiet = 0
        else:
            quiet += 1
    first = [(kind, float(moment) - start) for kind, moment, *_ in events if float(moment) - start < 110][:40]

    def near(lo, hi):
        return any(lo <= o <= hi for o in onsets)

    def score(d):
        return sum(near(t + d - 0.015, t + d + 0.015) if kind == "paplay" else near(t + d - 0.01, t + d + 0.1)
                   for kind, t in first)

    candidates = {round(o - t, 3) for kind, t in first if kind == "paplay" for o in onsets if abs(o - t) < 2.5}
    return max(sorted(candidates), key=score, default=0.0)


def main():
    args = sys.argv[1:]
    label = ""
    if "--label" in args:
        at = args.index("--label")
        label = "_" + args[at + 1]
        del args[at:at + 2]
    samples = array.array("h")
    with open(args[0], "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    left = samples[0::2]
    events = [line.split() for line in open(args[1]) if line.strip()]
    start = float(events[0][1]) + (float(events[-1][1]) - float(events[0][1]) - len(left) / RATE)
    events = events[1:-1]

    # The paplays first, in turn: each is looked for around the delay the one before
    # had, so the window follows the recording's drift (and any data parec lost)
    # however long the run.
    paplays = {}
    missed_paplays = 0
    offset = first_offset(left, events, start)
    for kind, moment, name, *_ in events:
        if kind != "paplay":
            continue
        t = float(moment) - start
        at = int((t + offset) * RATE)
        found = onset(left, at - RATE * 150 // 1000, at + RATE // 2)
        if found is None:
            missed_paplays += 1
            continue
        offset = found / RATE - t
        paplays.setdefault(name, []).append((t, offset, sounding(left, found)))
    if not paplays:
        print("no paplay was heard")
        print(f"RESULT latency_p95_ms{label} nan")
        return 1
    anyone = sorted((t, d) for plays in paplays.values() for t, d, _ in plays)
    lengths = {name: statistics.median(l for _, _, l in plays) for name, plays in paplays.items()}
    for name, plays in sorted(paplays.items()):
        delays = [d for _, d, _ in plays]
        print(f"paplay {name}: {len(plays)} plays, delay on the recording's clock {1000 * min(delays):.1f} to "
              f"{1000 * max(delays):.1f} ms over the run")

    def wave_of(length):
        fitting = [n for n, l in lengths.items() if length > l / 2]
        return max(fitting, key=lambda n: lengths[n]) if fitting else None

    heard, missed = [], 0
    for kind, moment, _, *rest in events:
        if kind != "click":
            continue
        t = float(moment) - start
        expected = t + interpolated(anyone, t)
        found = onset(left, int(expected * RATE) - RATE * 60 // 1000, int(expected * RATE) + RATE // 2)
        wave = wave_of(sounding(left, found)) if found is not None else None
        if wave is None:
            missed += 1
            continue
        reference = interpolated([(pt, pd) for pt, pd, _ in paplays[wave]], t)
        heard.append((1000 * (found / RATE - t - reference), bool(rest)))
    clicks = len(heard) + missed
    print(f"{clicks} clicks: {len(heard)} heard, {missed} missed ({missed_paplays} paplays without a sound found)")
    print(f"RESULT clicks_missed{label} {missed}")
    if not heard:
        print(f"RESULT latency_p95_ms{label} nan")
        return 1
    ms = [a for a, _ in heard]
    first = [a for a, after in heard if after]
    print(f"click to onset above the nearest paplays: p50 {percentile(ms, 0.5):.1f} ms, "
          f"p95 {percentile(ms, 0.95):.1f} ms, max {max(ms):.1f} ms")
    print(f"RESULT latency_p50_ms{label} {percentile(ms, 0.5):.1f}")
    print(f"RESULT latency_p95_ms{label} {percentile(ms, 0.95):.1f}")
    print(f"RESULT latency_max_ms{label} {max(ms):.1f}")
    if first:
        print(f"  of them {len(first)} the first after a silence (the effects stream stopped): p50 "
              f"{percentile(first, 0.5):.1f} ms, p95 {percentile(first, 0.95):.1f} ms, max {max(first):.1f} ms")
        print(f"RESULT latency_after_silence_p95_ms{label} {percentile(first, 0.95):.1f}")
        print(f"RESULT latency_after_silence_max_ms{label} {max(first):.1f}")
        print(f"RESULT presses_after_silence{label} {len(first)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
