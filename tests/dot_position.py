#!/usr/bin/env python3
"""Prints where pixels of one colour lie in a region of a screenshot (the mean of their columns).

    dot_position.py shot.png x0,y0,x1,y1 r,g,b [tolerance]

x, y count from the top-left corner; the region includes x0..x1-1 and y0..y1-1. A pixel matches
when every channel is within tolerance (default 40) of r, g, b. Prints the mean x of the matching
pixels as an integer; exit status 1 when none matches, 2 when the file cannot be read.
"""
import sys
import zlib

from check_pixels import read_png


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    try:
        width, height, channels, rows = read_png(argv[1])
    except (OSError, ValueError, zlib.error) as error:
        print("cannot read: %s" % error)
        return 2
    x0, y0, x1, y1 = (int(v) for v in argv[2].split(","))
    colour = [int(v) for v in argv[3].split(",")]
    tolerance = int(argv[4]) if len(argv) > 4 else 40
    xs = []
    for y in range(max(y0, 0), min(y1, height)):
        for x in range(max(x0, 0), min(x1, width)):
            pixel = rows[y][x * channels:x * channels + 3]
            if all(abs(p - c) <= tolerance for p, c in zip(pixel, colour)):
                xs.append(x)
    if not xs:
        return 1
    print(sum(xs) // len(xs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
