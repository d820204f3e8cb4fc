#!/usr/bin/env python3
"""Tells whether a region got brighter between two screenshots (a light came on there).

    region_brighter.py first.png second.png x0,y0,x1,y1 count [label]

x, y count from the top-left corner; the region includes x0..x1-1 and y0..y1-1. Exit status 0 when
at least count pixels are brighter by more than 15 in every channel, 1 when fewer are, 2 when a file
cannot be read.
"""
import sys
import zlib

# The region reader of the change checker beside this script (its folder is on the import path).
from region_changed import region_pixels


def main(argv):
    if len(argv) < 5:
        print(__doc__)
        return 2
    wanted = int(argv[4])
    label = argv[5] if len(argv) > 5 else argv[3]
    try:
        brighter = sum(1 for pa, pb in region_pixels(argv[1], argv[2], argv[3])
                       if all(q - p > 15 for p, q in zip(pa, pb)))
    except (OSError, ValueError, zlib.error) as error:
        print("cannot read: %s" % error)
        return 2
    print("%-4s %s: %d pixels brighter" % ("ok" if brighter >= wanted else "BAD", label, brighter))
    return 0 if brighter >= wanted else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
