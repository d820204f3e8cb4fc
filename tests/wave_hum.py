#!/usr/bin/env python3
"""Checks that a steady tone (a hum, a looping sound) runs through a WAV file beside other sounds:

    wave_hum.py FILE FREQUENCY MIN_LEVEL [MIN_SECONDS]

Splits the recording into windows of 0.1 s (the channels' mean, Hann-weighted) and, in each that
holds sound, sets the tone's amplitude at FREQUENCY against its neighbourhood: the median amplitude
at FREQUENCY +-40, +-60 and +-80 Hz, beyond the window's main lobe. A broad sound (noise, a click's
edge) is as strong there as at the tone; a tone of its own is not. The tone stands out in a window
when it is at least 4 times its neighbourhood (12 dB) and at least MIN_LEVEL of full scale (0..1).
Succeeds when the tone stands out in at least half the windows from the first one where it does to
the end (the median window holds it) and in at least MIN_SECONDS of them (default 2): a short sound
at the same pitch is no hum.

A share of a window's power (wave_tone.py) suits a sound that is heard alone for a moment, not a
quiet hum beside a louder sound that repeats without a break, which takes most of every window.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wave_tone import mono_mix, read_wave  # noqa: E402

NEIGHBOURS = (-80.0, -60.0, -40.0, 40.0, 60.0, 80.0)
STANDS_OUT = 4.0


def amplitude(window, rate, frequency):
    """The amplitude of the (already weighted) window at `frequency`, as a fraction of full scale
    for a sine under a Hann window (whose weights sum to half the length)."""
    coefficient = 2 * math.cos(2 * math.pi * frequency / rate)
    s1 = s2 = 0.0
    for x in window:
        s1, s2 = x + coefficient * s1 - s2, s1
    power = max(s1 * s1 + s2 * s2 - coefficient * s1 * s2, 0.0)
    return 2 * math.sqrt(power) / (len(window) / 2) / 32768.0


def window_levels(path, frequency):
    """(tone, neighbourhood) amplitudes of each window that holds sound."""
    rate, channels, samples = read_wave(path)
    frames = len(samples) // channels
    size = rate // 10
    hann = [0.5 - 0.5 * math.cos(2 * math.pi * i / size) for i in range(size)]
    for start in range(0, frames - size + 1, size):
        raw = samples[start * channels:(start + size) * channels]
        if not any(raw):
            continue
        window = [x * w for x, w in zip(mono_mix(raw, channels), hann)]
        around = sorted(amplitude(window, rate, frequency + d) for d in NEIGHBOURS)
        neighbourhood = (around[2] + around[3]) / 2
        yield start / rate, amplitude(window, rate, frequency), neighbourhood


def main():
    path, frequency, min_level = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    min_seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 2.0
    first, standing, since_first, ratios = None, 0, 0, []
    for at, tone, neighbourhood in window_levels(path, frequency):
        out = tone >= min_level and tone >= STANDS_OUT * neighbourhood
        if out and first is None:
            first = at
        if first is not None:
            since_first += 1
            standing += out
            ratios.append(tone / neighbourhood if neighbourhood > 0 else float("inf"))
    if first is None:
        print("%s: %s Hz never stands out (at least %.3f of full scale and %g times its neighbours)"
              % (path, sys.argv[2], min_level, STANDS_OUT))
        return 1
    ratios.sort()
    print("%s: %s Hz stands out in %d of the %d windows from %.1f s (%.1f s), median %.1f times its "
          "neighbours" % (path, sys.argv[2], standing, since_first, first, standing / 10.0,
                          ratios[len(ratios) // 2]))
    return 0 if 2 * standing >= since_first and standing >= min_seconds * 10 - 1e-9 else 1


if __name__ == "__main__":
    sys.exit(main())
