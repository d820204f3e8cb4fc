#!/usr/bin/env python3
"""Checks that a tone reached a WAV file (OpenAL Soft's wave output, 16-bit PCM):

    wave_tone.py FILE FREQUENCY[,FREQUENCY...] MIN_SHARE [MIN_LEVEL]

Splits the recording into windows of 0.1 s and, in each, measures the share of the window's power
that lies at the frequencies (Goertzel filters over the channels' mean; a chord's tones add up).
Succeeds when some window reaches MIN_SHARE (0..1) and, when MIN_LEVEL is given, is loud enough to
be heard: its RMS level at least MIN_LEVEL of full scale (0..1). Prints the best window either way. A recording whose header was never
finished (the program ended before closing its device) is read to its end.
"""
import math
import struct
import sys


def read_wave(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a WAV file")
    at = 12
    channels = rate = bits = None
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = at + 8
        if kind == b"fmt ":
            channels, rate = struct.unpack("<HI", data[body + 2:body + 8])
            bits = struct.unpack("<H", data[body + 14:body + 16])[0]
        elif kind == b"data":
            end = len(data) if size == 0 or body + size > len(data) else body + size
            if bits != 16:
                raise ValueError("only 16-bit recordings are read")
            count = (end - body) // 2
            samples = struct.unpack("<%dh" % count, data[body:body + count * 2])
            mono = [sum(samples[i:i + channels]) / channels for i in range(0, count - channels + 1, channels)]
            return rate, mono
        at = body + size + (size & 1)
    raise ValueError("no data chunk")


def tone_share(window, rate, frequency):
    n = len(window)
    coefficient = 2 * math.cos(2 * math.pi * frequency / rate)
    s1 = s2 = 0.0
    for x in window:
        s1, s2 = x + coefficient * s1 - s2, s1
    tone = (s1 * s1 + s2 * s2 - coefficient * s1 * s2) * 2 / n
    total = sum(x * x for x in window)
    return tone / total if total > 0 else 0.0


def main():
    path, minimum = sys.argv[1], float(sys.argv[3])
    min_level = float(sys.argv[4]) if len(sys.argv) > 4 else 0.0
    frequencies = [float(f) for f in sys.argv[2].split(",")]
    rate, mono = read_wave(path)
    size = rate // 10
    best, best_at, best_level = 0.0, 0.0, 0.0
    for start in range(0, len(mono) - size + 1, size):
        window = mono[start:start + size]
        level = math.sqrt(sum(x * x for x in window) / len(window)) / 32768.0
        if level < min_level:
            continue
        share = sum(tone_share(window, rate, f) for f in frequencies)
        if share > best:
            best, best_at, best_level = share, start / rate, level
    print("%s: %s Hz take %.2f of the power at %.1f s, level %.3f (of %.1f s)"
          % (path, sys.argv[2], best, best_at, best_level, len(mono) / rate))
    return 0 if best >= minimum else 1


if __name__ == "__main__":
    sys.exit(main())
