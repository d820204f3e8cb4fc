#!/usr/bin/env python3
"""Tells whether tones of given frequencies reached a WAV file (16-bit PCM, as OpenAL's wave output
writes it).

    wave_tone.py file.wav frequency[,frequency...] [label]

Exit status 0 when, in some half-second window, the strongest of the frequencies stands out at
least eight times above the level between them (so that other sounds playing at the same time do
not count), 1 when not, 2 when the file cannot be read.
"""
import math
import struct
import sys


def read_wave(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a WAV file")
    channels = rate = bits = None
    at = 12
    samples = None
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if kind == b"fmt ":
            _, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
        elif kind == b"data":
            samples = body
        at += 8 + size + (size & 1)
    if samples is None or bits != 16 or not channels:
        raise ValueError("no 16-bit data")
    count = len(samples) // 2
    values = struct.unpack("<%dh" % count, samples[:count * 2])
    # The first channel only.
    return rate, values[::channels]


def goertzel(values, rate, frequency):
    k = 2.0 * math.cos(2.0 * math.pi * frequency / rate)
    s1 = s2 = 0.0
    for x in values:
        s1, s2 = x + k * s1 - s2, s1
    return math.sqrt(max(s1 * s1 + s2 * s2 - k * s1 * s2, 0.0)) / max(len(values), 1)


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    try:
        rate, values = read_wave(argv[1])
    except (OSError, ValueError, struct.error) as error:
        print("cannot read: %s" % error)
        return 2
    tones = [float(f) for f in argv[2].split(",")]
    label = argv[3] if len(argv) > 3 else argv[2]
    # Reference levels halfway between the tones and beyond them.
    others = [(a + b) / 2 for a, b in zip(tones, tones[1:])] + [tones[-1] * 1.3, tones[0] * 0.85]
    window = rate // 2
    best = 0.0
    for start in range(0, max(len(values) - window, 0) + 1, window // 2):
        part = values[start:start + window]
        signal = max(goertzel(part, rate, f) for f in tones)
        noise = max(goertzel(part, rate, f) for f in others)
        if signal > 20:   # not silence
            best = max(best, signal / max(noise, 1e-6))
    if best >= 8.0:
        return 0
    print("%s: the tones did not reach the wave output (best ratio %.1f)" % (label, best))
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
