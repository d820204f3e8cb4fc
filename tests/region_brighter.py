#!/usr/bin/env python3
"""Tells whether a region got brighter between two screenshots (a light came on there).

    region_brighter.py first.png second.png x0,y0,x1,y1 count [label]

x, y count from the top-left corner; the region includes x0..x1-1 and y0..y1-1. Exit status 0 when
at least count pixels are brighter by more than 15 in every channel, 1 when fewer are, 2 when a file
cannot be read.
"""
import sys
import zlib

# The PNG reader of the pixel checker beside this script (its folder is on the import path).
from check_pixels import read_png


def main(argv):
    if len(argv) < 5:
        print(__doc__)
        return 2
    try:
        a = read_png(argv[1])
        b = read_png(argv[2])
    except (OSError, ValueError, zlib.error) as error:
        print("cannot read: %s" % error)
        return 2
    x0, y0, x1, y1 = (int(v) for v in argv[3].split(","))
    wanted = int(argv[4])
    label = argv[5] if len(argv) > 5 else argv[3]
    brighter = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            pa = a[3][y][x * a[2]:x * a[2] + 3]
            pb = b[3][y][x * b[2]:x * b[2] + 3]
            if all(q - p > 15 for p, q in zip(pa, pb)):
                brighter += 1
    print("%-4s %s: %d pixels brighter" % ("ok" if brighter >= wanted else "BAD", label, brighter))
    return 0 if brighter >= wanted else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
