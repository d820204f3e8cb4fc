#!/usr/bin/env python3
"""Checks that a tone reached a WAV file (OpenAL Soft's wave output, 16-bit PCM):

    wave_tone.py FILE FREQUENCY[,FREQUENCY...] MIN_SHARE [MIN_LEVEL]

Splits the recording into windows of 0.1 s and, in each, measures the share of the window's power
that lies at the frequencies (Goertzel filters over the channels' mean; a chord's tones add up).
Succeeds when some window reaches MIN_SHARE (0..1) and, when MIN_LEVEL is given, is loud enough to
be heard: its RMS level at least MIN_LEVEL of full scale (0..1). Prints the first window that does,
else the best one. A recording whose header was never
finished (the program ended before closing its device) is read to its end.
"""
import array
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
            frames = (end - body) // (2 * channels)
            samples = array.array("h")
            samples.frombytes(data[body:body + frames * 2 * channels])
            if sys.byteorder != "little":
                samples.byteswap()
            return rate, channels, samples
        at = body + size + (size & 1)
    raise ValueError("no data chunk")


def mono_mix(raw, channels):
    """The channels' mean, frame by frame."""
    if channels == 1:
        return list(raw)
    columns = [raw[c::channels] for c in range(channels)]
    return [sum(frame) / channels for frame in zip(*columns)]


def tone_share(window, rate, frequency, total):
    """The share of the window's power `total` (its sum of squares) at `frequency`."""
    n = len(window)
    coefficient = 2 * math.cos(2 * math.pi * frequency / rate)
    s1 = s2 = 0.0
    for x in window:
        s1, s2 = x + coefficient * s1 - s2, s1
    tone = (s1 * s1 + s2 * s2 - coefficient * s1 * s2) * 2 / n
    return tone / total


def main():
    path, minimum = sys.argv[1], float(sys.argv[3])
    min_level = float(sys.argv[4]) if len(sys.argv) > 4 else 0.0
    frequencies = [float(f) for f in sys.argv[2].split(",")]
    rate, channels, samples = read_wave(path)
    frames = len(samples) // channels
    size = rate // 10
    best, best_at, best_level = 0.0, 0.0, 0.0
    for start in range(0, frames - size + 1, size):
        raw = samples[start * channels:(start + size) * channels]
        # Silence holds no tone: most of a game's recording is passed over here, at C speed.
        if not any(raw):
            continue
        window = mono_mix(raw, channels)
        total = sum(x * x for x in window)
        level = math.sqrt(total / len(window)) / 32768.0
        if total == 0 or level < min_level:
            continue
        share = sum(tone_share(window, rate, f, total) for f in frequencies)
        if share > best:
            best, best_at, best_level = share, start / rate, level
        if best >= minimum:
            break   # found: later windows cannot change the answer
    print("%s: %s Hz take %.2f of the power at %.1f s, level %.3f (of %.1f s)"
          % (path, sys.argv[2], best, best_at, best_level, frames / rate))
    return 0 if best >= minimum else 1


if __name__ == "__main__":
    sys.exit(main())
