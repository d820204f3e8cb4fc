#!/usr/bin/env python3
"""Tells whether a region differs between two screenshots (something moved there).

    region_changed.py first.png second.png x0,y0,x1,y1 [label]

x, y count from the top-left corner; the region includes x0..x1-1 and y0..y1-1. Exit status 0 when
at least one pixel differs by more than 8 in some channel, 1 when the region is the same, 2 when a
file cannot be read.
"""
import sys
import zlib

# The PNG reader of the pixel checker beside this script (its folder is on the import path).
from check_pixels import read_png


def region_pixels(first, second, region):
    """The (r, g, b) pairs of the region x0,y0,x1,y1 in the two screenshots; raises OSError,
    ValueError or zlib.error when one cannot be read."""
    a = read_png(first)
    b = read_png(second)
    x0, y0, x1, y1 = (int(v) for v in region.split(","))
    for y in range(y0, y1):
        for x in range(x0, x1):
            yield a[3][y][x * a[2]:x * a[2] + 3], b[3][y][x * b[2]:x * b[2] + 3]


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    label = argv[4] if len(argv) > 4 else argv[3]
    try:
        changed = sum(1 for pa, pb in region_pixels(argv[1], argv[2], argv[3])
                      if any(abs(p - q) > 8 for p, q in zip(pa, pb)))
    except (OSError, ValueError, zlib.error) as error:
        print("cannot read: %s" % error)
        return 2
    print("%-4s %s: %d pixels changed" % ("ok" if changed else "BAD", label, changed))
    return 0 if changed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
