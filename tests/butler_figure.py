#!/usr/bin/env python3
"""The butler's figure in a screenshot: the pixels in the colour of his tailcoat, the one most drawn
in every frame of his (tools/demo/make-character-frames BUTLER_COAT), every second row and column.

    figure(path[, colours]) -> (count, (x, y) middle or None); a missing file counts 0
"""
import os

from check_pixels import read_png

# His tailcoat, the same in every pose and facing.
COAT = [(110, 20, 70)]


def figure(path, colours=COAT):
    if not os.path.exists(path):
        return 0, None
    width, height, step, rows = read_png(path)[:4]
    xs, ys = [], []
    for y in range(0, height, 2):
        row = rows[y]
        for x in range(0, width, 2):
            r, g, b = row[x * step:x * step + 3]
            if any(abs(r - cr) <= 12 and abs(g - cg) <= 12 and abs(b - cb) <= 12 for cr, cg, cb in colours):
                xs.append(x)
                ys.append(y)
    return len(xs), (sum(xs) / len(xs), sum(ys) / len(ys)) if xs else None
