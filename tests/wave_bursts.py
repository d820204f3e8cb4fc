#!/usr/bin/env python3
"""Counts the bursts of a tone in a WAV file (OpenAL Soft's wave output, 16-bit PCM):

    wave_bursts.py FILE FREQUENCY MIN_SHARE [MIN_LEVEL]

Splits the recording into windows of 0.1 s and marks those where the tone takes at least MIN_SHARE
(0..1) of the power and, when MIN_LEVEL is given, the window's RMS level is at least MIN_LEVEL of
full scale. A burst is a run of marked windows; runs split by a single unmarked window count as
one (a sound's edge can fall between two windows). Prints the count and when each burst began.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wave_tone import mono_mix, read_wave, tone_share  # noqa: E402


def marked_windows(path, frequency, minimum, min_level):
    rate, channels, samples = read_wave(path)
    frames = len(samples) // channels
    size = rate // 10
    for start in range(0, frames - size + 1, size):
        raw = samples[start * channels:(start + size) * channels]
        if not any(raw):
            yield False
            continue
        window = mono_mix(raw, channels)
        total = sum(x * x for x in window)
        level = math.sqrt(total / len(window)) / 32768.0
        yield total > 0 and level >= min_level and tone_share(window, rate, frequency, total) >= minimum


def main():
    path, frequency, minimum = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    min_level = float(sys.argv[4]) if len(sys.argv) > 4 else 0.0
    starts, gap = [], 2
    for index, marked in enumerate(marked_windows(path, frequency, minimum, min_level)):
        if marked and gap > 1:
            starts.append(index / 10.0)
        gap = 0 if marked else gap + 1
    print("%d bursts of %s Hz, beginning at %s s" % (len(starts), sys.argv[2], ", ".join("%.1f" % s for s in starts)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
