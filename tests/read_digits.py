#!/usr/bin/env python3
"""Reads a number drawn in a bitmap font from a screenshot and compares it with the expected one:

    read_digits.py picture.png font x0,y0,x1,y1 expected [label]

font is the font's path without extension (its atlas font.png and its metrics font.txt, as
tools/fontmaker writes them). In the region (x, y from the top-left corner, x1 and y1 excluded)
the light pixels (every channel above 200) are the ink; columns without ink split it into glyphs.
Each glyph is matched against the digits of the atlas at scale 1, by the share of ink pixels the two
have in common aligned at their top-left corners, and the best digit is read. Exit status 0 when the
digits read are the expected ones, 1 when not, 2 when a file cannot be read.
"""
import re
import sys
import zlib

from check_pixels import read_png

INK = 200
ATLAS_INK = 128


def ink_box(mask):
    points = [(x, y) for y, row in enumerate(mask) for x, v in enumerate(row) if v]
    if not points:
        return None
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def crop(mask, box):
    x0, y0, x1, y1 = box
    return [row[x0:x1] for row in mask[y0:y1]]


def digit_masks(font):
    return glyph_masks(font, "0123456789")


def glyph_masks(font, characters):
    """The ink mask of each of the characters in the font's atlas, cropped to its ink."""
    metrics = open(font + ".txt", encoding="utf-8").read()
    ascent = int(re.search(r"ascent\s*=\s*(\d+)", metrics).group(1))
    descent = int(re.search(r"descent\s*=\s*(\d+)", metrics).group(1))
    width, height, channels, rows = read_png(font + ".png")
    masks = {}
    for m in re.finditer(r"char = (\d+); A = -?\d+; B = (\d+); C = -?\d+; x = (\d+); y = (\d+);", metrics):
        code, b, x, y = (int(v) for v in m.groups())
        if chr(code) not in characters:
            continue
        top, bottom = max(0, y - ascent + 1), min(height, y + descent + 1)
        cell = [[rows[r][(c * channels) + channels - 1] > ATLAS_INK for c in range(x, min(width, x + b + 3))]
                for r in range(top, bottom)]
        box = ink_box(cell)
        if box:
            masks[chr(code)] = crop(cell, box)
    return masks


def similarity(a, b):
    h = max(len(a), len(b))
    w = max(len(a[0]) if a else 0, len(b[0]) if b else 0)
    both = either = 0
    for y in range(h):
        for x in range(w):
            p = y < len(a) and x < len(a[y]) and a[y][x]
            q = y < len(b) and x < len(b[y]) and b[y][x]
            both += p and q
            either += p or q
    return both / either if either else 0.0


def read_number(picture, font, box):
    width, height, channels, rows = read_png(picture)
    x0, y0, x1, y1 = box
    mask = [[all(rows[y][x * channels + k] > INK for k in range(3)) for x in range(x0, x1)] for y in range(y0, y1)]
    columns = [any(mask[y][x] for y in range(len(mask))) for x in range(x1 - x0)]
    digits = digit_masks(font)
    text, scores, x = "", [], 0
    while x < len(columns):
        if not columns[x]:
            x += 1
            continue
        start = x
        while x < len(columns) and columns[x]:
            x += 1
        glyph = [row[start:x] for row in mask]
        glyph = crop(glyph, ink_box(glyph))
        best = max(digits, key=lambda d: similarity(glyph, digits[d]))
        text += best
        scores.append(similarity(glyph, digits[best]))
    return text, scores


def main(argv):
    if len(argv) < 5:
        print(__doc__)
        return 2
    box = tuple(int(v) for v in argv[3].split(","))
    label = argv[5] if len(argv) > 5 else argv[3]
    try:
        text, scores = read_number(argv[1], argv[2], box)
    except (OSError, ValueError, zlib.error, AttributeError) as error:
        print("cannot read: %s" % error)
        return 2
    ok = text == argv[4] and all(s > 0.7 for s in scores)
    print("%s: read \"%s\" (match %s), expected \"%s\"" % (label, text, ", ".join("%.2f" % s for s in scores), argv[4]))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
