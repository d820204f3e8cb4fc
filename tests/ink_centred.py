#!/usr/bin/env python3
"""Checks that drawn text sits on a given middle row of a PNG file (a caption on its button's face,
a label beside its control):

    ink_centred.py picture.png "x0,y0,x1,y1=r,g,b[~tolerance]@row[+-limit][:label]" ...

In the box (x1, y1 excluded; x, y from the top-left corner) the ink is every pixel whose channels
are each within the tolerance (default 40) of the colour; the ink's middle is halfway between its
first and last row. It must lie within limit (default 3) rows of row: descenders and capitals put a
word's middle a row or two off its line's. Prints every check; exit status 1 when any fails (no ink
fails too), 2 when the file cannot be read.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_pixels import read_png  # noqa: E402

CHECK = re.compile(r"^(\d+),(\d+),(\d+),(\d+)=(\d+),(\d+),(\d+)(?:~(\d+))?@(\d+)(?:\+-(\d+))?(?::(.*))?$")


def ink_rows(picture, box, colour, tolerance):
    width, height, channels, rows = picture
    x0, y0, x1, y1 = box
    found = []
    for y in range(max(y0, 0), min(y1, height)):
        line = rows[y]
        for x in range(max(x0, 0), min(x1, width)):
            if all(abs(line[x * channels + i] - colour[i]) <= tolerance for i in range(3)):
                found.append(y)
                break
    return found


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    try:
        picture = read_png(argv[1])
    except (OSError, ValueError) as error:
        print("cannot read %s: %s" % (argv[1], error))
        return 2
    failed = False
    for text in argv[2:]:
        match = CHECK.match(text)
        if not match:
            print("bad check: %s" % text)
            failed = True
            continue
        x0, y0, x1, y1, r, g, b = (int(v) for v in match.group(1, 2, 3, 4, 5, 6, 7))
        tolerance = int(match.group(8) or 40)
        row, limit = int(match.group(9)), int(match.group(10) or 3)
        label = match.group(11) or text
        found = ink_rows(picture, (x0, y0, x1, y1), (r, g, b), tolerance)
        if not found:
            print("FAIL %s: no ink in the box" % label)
            failed = True
            continue
        middle = (found[0] + found[-1]) / 2.0
        ok = abs(middle - row) <= limit
        failed = failed or not ok
        print("%s %s: ink rows %d..%d, middle %.1f, expected %d +-%d" % ("ok  " if ok else "FAIL", label, found[0],
                                                                        found[-1], middle, row, limit))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
