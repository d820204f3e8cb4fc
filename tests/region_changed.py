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


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    try:
        a = read_png(argv[1])
        b = read_png(argv[2])
    except (OSError, ValueError, zlib.error) as error:
        print("cannot read: %s" % error)
        return 2
    x0, y0, x1, y1 = (int(v) for v in argv[3].split(","))
    label = argv[4] if len(argv) > 4 else argv[3]
    changed = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            pa = a[3][y][x * a[2]:x * a[2] + 3]
            pb = b[3][y][x * b[2]:x * b[2] + 3]
            if any(abs(p - q) > 8 for p, q in zip(pa, pb)):
                changed += 1
    print("%-4s %s: %d pixels changed" % ("ok" if changed else "BAD", label, changed))
    return 0 if changed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
