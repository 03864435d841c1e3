#!/usr/bin/env python3
"""Effect latency from a recording of the sound server's output.

    effect_onsets.py RECORDING.raw EVENTS.txt

RECORDING.raw is raw signed 16-bit stereo at 44100 Hz from `parec` of the sink's
monitor, started just after the wall-clock moment on the first line of EVENTS.txt
("start <seconds>") and stopped just after the one on the last ("stop <seconds>"):
the recording is that long but for the moment parec took to start, which is found
so. Every further line is "<kind> <seconds> <file> [after-silence]":
kind "click" for a real click that makes the game play a wave, "paplay" for paplay of
<file> started at that moment. A click's wave is told by how long it sounds: the
longest of the paplay files that it outlasts by half. The onset of each event is the first sample louder
than the threshold after at least 30 ms of quiet, searched from shortly before the
event. The delay of each event (onset on the recording's clock minus its moment on
the wall clock) carries the recording's own offset; the paplay delays of the same
file measure that offset together with what any client pays, and their median is
taken away from each click. Prints a report and "RESULT name value" lines.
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


def main():
    samples = array.array("h")
    with open(sys.argv[1], "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    left = samples[0::2]
    events = [line.split() for line in open(sys.argv[2]) if line.strip()]
    start = float(events[0][1]) + (float(events[-1][1]) - float(events[0][1]) - len(left) / RATE)
    events = events[:-1]
    delays = {"click": [], "paplay": []}
    missed = 0
    for kind, moment, name, *rest in events[1:]:
        at = int((float(moment) - start) * RATE)
        found = onset(left, at - RATE * 60 // 1000, at + RATE // 2)
        if found is None:
            missed += 1
            continue
        delays[kind].append((name, found / RATE - (float(moment) - start), bool(rest), sounding(left, found)))
    lengths = {}
    for name, _, _, length in delays["paplay"]:
        lengths.setdefault(name, []).append(length)
    lengths = {name: statistics.median(v) for name, v in lengths.items()}

    def wave_of(length):
        fitting = [n for n, l in lengths.items() if length > l / 2]
        return max(fitting, key=lambda n: lengths[n]) if fitting else None

    delays["click"] = [(wave_of(length), d, after, length) for _, d, after, length in delays["click"]]
    baseline = {}
    for name in {n for n, _, _, _ in delays["paplay"]}:
        baseline[name] = statistics.median(d for n, d, _, _ in delays["paplay"] if n == name)
        print(f"paplay {name}: {sum(1 for n, _, _, _ in delays['paplay'] if n == name)} plays, "
              f"median delay {1000 * baseline[name]:.1f} ms on the recording's clock")
    above = [(d - baseline[n], after) for n, d, after, _ in delays["click"] if n in baseline]
    if not above:
        print("no click was heard")
        print("RESULT latency_p95_ms nan")
        return 1
    ms = [1000 * a for a, _ in above]
    first = [1000 * a for a, after in above if after]
    print(f"{len(above)} clicks heard ({missed} events without a sound found)")
    print(f"click to onset above paplay: p50 {percentile(ms, 0.5):.1f} ms, p95 {percentile(ms, 0.95):.1f} ms, "
          f"max {max(ms):.1f} ms")
    if first:
        print(f"  of them {len(first)} after a silence (the effects stream closed): p50 "
              f"{percentile(first, 0.5):.1f} ms, p95 {percentile(first, 0.95):.1f} ms, max {max(first):.1f} ms")
        print(f"RESULT latency_after_silence_p95_ms {percentile(first, 0.95):.1f}")
    print(f"RESULT latency_p50_ms {percentile(ms, 0.5):.1f}")
    print(f"RESULT latency_p95_ms {percentile(ms, 0.95):.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
