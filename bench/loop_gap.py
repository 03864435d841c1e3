#!/usr/bin/env python3
"""Loop gap of a piece of the game's music, from a recording of what the game played.

    loop_gap.py PIECE.mid AUDIO.raw [--plays MS,MS,...] [--label NAME]

The audio is raw signed 16-bit stereo at 44100 Hz (or --rate), written at real-time
pace; --plays are the wall-clock moments of the game's music plays (one: the player
loops the piece itself, its restarts due at every multiple of its length). The MIDI file
gives the piece's timing: first note-on, last note-off, last event (the game's own
length, at which the piece starts again). The audio gives:
  - every stretch quieter than -60 dBFS, or 30 dB under the piece's typical level
    (RMS over 10 ms blocks);
  - each restart: the first block near the moment its play says within 12 dB of the
    piece's typical level;
  - the gap: from the end of the last note's sound (the last such block before the
    restart) to the restart, and the plain audible silence between them.
Prints a report and "RESULT name value" lines, the names ending in _NAME with --label.
"""
import argparse
import array
import math
import struct
import sys


def read_var(data, pos):
    value = 0
    while True:
        b = data[pos]
        pos += 1
        value = (value << 7) | (b & 0x7F)
        if b < 0x80:
            return value, pos


def midi_timing(path):
    data = open(path, "rb").read()
    if data[:4] != b"MThd":
        raise SystemExit(f"{path}: not a MIDI file")
    hlen = struct.unpack(">I", data[4:8])[0]
    _fmt, ntracks, division = struct.unpack(">HHH", data[8:14])
    if division & 0x8000:
        raise SystemExit("SMPTE time division not handled")
    pos = 8 + hlen
    tempos = []  # (tick, microseconds per quarter)
    notes_on = []
    notes_off = []
    last_tick = 0
    for _ in range(ntracks):
        while data[pos:pos + 4] != b"MTrk":
            pos += 8 + struct.unpack(">I", data[pos + 4:pos + 8])[0]
        tlen = struct.unpack(">I", data[pos + 4:pos + 8])[0]
        p, end = pos + 8, pos + 8 + tlen
        pos = end
        tick, status = 0, 0
        while p < end:
            delta, p = read_var(data, p)
            tick += delta
            b = data[p]
            if b == 0xFF:
                mtype = data[p + 1]
                mlen, p = read_var(data, p + 2)
                if mtype == 0x51:
                    tempos.append((tick, int.from_bytes(data[p:p + 3], "big")))
                p += mlen
            elif b in (0xF0, 0xF7):
                slen, p = read_var(data, p + 1)
                p += slen
            else:
                if b & 0x80:
                    status = b
                    p += 1
                kind = status & 0xF0
                nargs = 1 if kind in (0xC0, 0xD0) else 2
                args = data[p:p + nargs]
                p += nargs
                if kind == 0x90 and args[1] > 0:
                    notes_on.append(tick)
                elif kind == 0x80 or (kind == 0x90 and args[1] == 0):
                    notes_off.append(tick)
            last_tick = max(last_tick, tick)
    tempos.sort()

    def ms(t):
        total, prev_tick, tempo = 0.0, 0, 500000
        for tt, tv in tempos:
            if tt >= t:
                break
            total += (tt - prev_tick) * tempo / division / 1000.0
            prev_tick, tempo = tt, tv
        return total + (t - prev_tick) * tempo / division / 1000.0

    return ms(min(notes_on)), ms(max(notes_off)), ms(last_tick)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("midi")
    ap.add_argument("audio")
    ap.add_argument("--rate", type=int, default=44100)
    ap.add_argument("--plays", help="the game's music plays, ms on the wall clock, comma-separated")
    ap.add_argument("--threshold-db", type=float, default=-60.0)
    ap.add_argument("--block-ms", type=float, default=10.0)
    ap.add_argument("--label", default="")
    args = ap.parse_args()
    label = "_" + args.label if args.label else ""

    first_on, last_off, length = midi_timing(args.midi)
    print(f"piece: first note at {first_on:.0f} ms, last note ends at {last_off:.0f} ms, "
          f"last event (the game's length) at {length:.0f} ms")

    samples = array.array("h")
    with open(args.audio, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    block = int(args.rate * args.block_ms / 1000) * 2
    nblocks = len(samples) // block
    secs = len(samples) / 2 / args.rate
    print(f"audio: {secs:.1f} s")
    limit = (10 ** (args.threshold_db / 20) * 32768) ** 2
    loud = []
    level = []  # dBFS per block
    for i in range(nblocks):
        chunk = samples[i * block:(i + 1) * block]
        power = sum(s * s for s in chunk) / len(chunk)
        loud.append(power > limit)
        level.append(10 * math.log10(max(power, 1e-3) / 32768 ** 2))

    bms = args.block_ms
    if True not in loud:
        print("no sound at all in the recording")
        print(f"RESULT loop_gap_ms{label} nan\nRESULT mid_silence_ms{label} nan")
        return 1
    onset = loud.index(True)
    # Quiet stretches after the first sound: (start ms, length ms). Quiet means below
    # the threshold, or 30 dB under the piece's typical level: the synth's release
    # tail may not have died away completely when the piece restarts.
    played = sorted(v for v in level[onset:] if v > args.threshold_db)
    typical = played[len(played) // 2]
    quiet_db = max(args.threshold_db, typical - 30)
    loud = [v > quiet_db for v in level]
    quiet = []
    i = onset
    while i < nblocks:
        if not loud[i]:
            j = i
            while j < nblocks and not loud[j]:
                j += 1
            if j < nblocks:  # a silence that the recording's end cuts off is no gap
                quiet.append((i * bms, (j - i) * bms))
            i = j
        else:
            i += 1
    onset_ms = onset * bms
    print(f"first sound at {onset_ms / 1000:.2f} s of the recording")

    # Restarts: the game's own play commands, on the wall clock, say where each one
    # should be heard (the device keeps real-time pace). The restart is the first
    # block within 12 dB of the piece's typical (median) level from 150 ms before
    # that: the old piece's release tail may still sound under it. The end of the
    # last note is the last such block before the restart; after it only the synth's
    # release tail sounds.
    print(f"typical level of the piece: {typical:.1f} dBFS; quiet below {quiet_db:.1f} dBFS")
    plays = [float(v) for v in args.plays.split(",") if v] if args.plays else [0.0]
    # A player told to loop is sent one play: its restarts are due at every multiple
    # of the piece's length from there.
    if len(plays) == 1:
        plays = [plays[0] + k * length for k in range(int((secs * 1000 - onset_ms) / length) + 1)]
    starts, ends = [onset_ms], []
    for play in plays[1:]:
        expected = onset_ms + play - plays[0]
        b = max(0, int((expected - 150) / bms))
        while b < nblocks and b * bms < expected + 400 and level[b] < typical - 12:
            b += 1
        if b >= nblocks or b * bms >= expected + 400:
            break
        e = b - 1
        while e > 0 and level[e] < typical - 12:
            e -= 1
        starts.append(b * bms)
        ends.append((e + 1) * bms)

    def overlap(start, dur, k):
        return start < starts[k] and start + dur > ends[k - 1]

    middle = [(s, d) for s, d in quiet if not any(overlap(s, d, k) for k in range(1, len(starts)))]
    long_mid = [(s, d) for s, d in middle if d >= 200]
    longest_mid = max((d for _, d in middle), default=0.0)
    for s, d in long_mid:
        print(f"   silence in the piece: {d:.0f} ms at {(s - onset_ms) / 1000:.2f} s of the recording")
    print(f"longest quiet stretch inside the piece: {longest_mid:.0f} ms (target: none over ~1000 ms)")
    if len(starts) < 2:
        print("no restart found: the recording holds no second start of the piece")
        print(f"RESULT loop_gap_ms{label} nan\nRESULT mid_silence_ms{label} {longest_mid:.0f}")
        return 1
    # Dropouts: runs of 2 ms or more of exact digital silence in the left channel while
    # a piece plays (from its first sound to the end of its last note's sound), as an
    # empty music ring gives them.
    left = samples[0::2]
    dropouts, dropped = 0, 0
    min_run = args.rate // 500
    # The last play runs to the end of the recording, where the game is stopped: the
    # silence after its last sample is the game ending, not a dropout.
    heard_end = len(left)
    while heard_end > 0 and left[heard_end - 1] == 0:
        heard_end -= 1
    for k in range(len(starts)):
        i = int(starts[k] * args.rate / 1000)
        end = int(ends[k] * args.rate / 1000) if k < len(ends) else heard_end
        # The block a play starts in may begin before its first sample: from there.
        while k == 0 and i < end and left[i] == 0:
            i += 1
        while i < end:
            if left[i] == 0:
                j = i
                while j < end and left[j] == 0:
                    j += 1
                if j - i >= min_run:
                    dropouts += 1
                    dropped += j - i
                    print(f"   dropout: {1000 * (j - i) / args.rate:.0f} ms at {i / args.rate:.2f} s of the "
                          f"recording, {(i / args.rate * 1000 - starts[k]) / 1000:.2f} s into play {k + 1}")
                i = j
            else:
                i += 1
    print(f"dropouts (2 ms or more of digital silence inside the piece): {dropouts}, "
          f"{1000 * dropped / args.rate:.0f} ms in all (target: none)")
    gaps, silences, periods = [], [], []
    for k in range(1, len(starts)):
        gap = starts[k] - ends[k - 1]
        silent = sum(min(s + d, starts[k]) - max(s, ends[k - 1]) for s, d in quiet if overlap(s, d, k))
        note_off = starts[k - 1] + last_off - first_on
        gaps.append(gap)
        silences.append(silent)
        periods.append(starts[k] - starts[k - 1])
        print(f"restart {k} heard at {starts[k] / 1000:.2f} s: {starts[k] - starts[k - 1]:.0f} ms after the "
              f"previous start ({plays[k] - plays[k - 1]:.0f} ms between the game's plays); last note-off "
              f"{starts[k] - note_off:.0f} ms before it, its sound ends at {ends[k - 1] / 1000:.2f} s, gap "
              f"{gap:.0f} ms, quiet (below {quiet_db:.0f} dBFS) {silent:.0f} ms")
    print(f"loop gap, end of the last note's sound to the restart's first note: worst {max(gaps):.0f} ms "
          f"over {len(gaps)} restart(s) (target <= 500 ms)")
    worst_period = max(abs(p - length) for p in periods)
    print(f"start to start: {min(periods):.0f} to {max(periods):.0f} ms against the piece's {length:.0f} ms "
          f"(at the {bms:.0f} ms blocks' resolution): off by at most {worst_period:.0f} ms")
    print(f"RESULT loop_gap_ms{label} {max(gaps):.0f}\nRESULT loop_silence_ms{label} {max(silences):.0f}\n"
          f"RESULT loop_period_error_ms{label} {worst_period:.0f}\nRESULT restarts{label} {len(periods)}\n"
          f"RESULT mid_silence_ms{label} {longest_mid:.0f}\nRESULT dropouts{label} {dropouts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
