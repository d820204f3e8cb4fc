#!/usr/bin/env python3
"""Finds a word drawn in a bitmap font and a colour in a region of a screenshot:

    find_text.py picture.png font x0,y0,x1,y1 r,g,b word

font is the font's path without extension (its atlas font.png and its metrics font.txt, as
tools/fontmaker writes them). In the region (x, y from the top-left corner, x1 and y1 excluded) the
pixels near the colour are the ink (blended glyph edges count from half way); rows without ink split
it into lines and columns without ink split a line into glyphs. The word is found where consecutive
glyphs of one line read as its characters: each glyph matches its character's atlas glyph better
than any digit or other character of the word, and well (read_digits.py's measure). For words of
digits and signs, whose glyphs stand apart. Exit status 0 when found, 1 when not, 2 when a file
cannot be read.
"""
import sys
import zlib

from check_pixels import read_png
from read_digits import crop, glyph_masks, ink_box, similarity

INK_DISTANCE = 100  # about half way between dark text and a light background
GOOD_MATCH = 0.6


def runs(flags):
    """The (start, end) of each run of true values."""
    found, start = [], None
    for i, flag in enumerate(flags + [False]):
        if flag and start is None:
            start = i
        elif not flag and start is not None:
            found.append((start, i))
            start = None
    return found


def lines_of_glyphs(picture, box, colour):
    width, height, channels, rows = read_png(picture)
    x0, y0, x1, y1 = box
    mask = [[all(abs(rows[y][x * channels + k] - colour[k]) <= INK_DISTANCE for k in range(3))
             for x in range(x0, x1)] for y in range(y0, y1)]
    lines = []
    for top, bottom in runs([any(row) for row in mask]):
        band = mask[top:bottom]
        glyphs = []
        for left, right in runs([any(row[x] for row in band) for x in range(x1 - x0)]):
            glyph = [row[left:right] for row in band]
            glyphs.append(crop(glyph, ink_box(glyph)))
        lines.append(glyphs)
    return lines


def find_word(lines, masks, word):
    """The match scores of the word's glyphs where it was found, else None and the best reading."""
    rivals = set(masks)
    readings = []
    for glyphs in lines:
        reading = "".join(max(rivals, key=lambda c: similarity(g, masks[c])) for g in glyphs)
        readings.append(reading)
        at = reading.find(word)
        while at >= 0:
            scores = [similarity(g, masks[c]) for g, c in zip(glyphs[at:at + len(word)], word)]
            if all(s >= GOOD_MATCH for s in scores):
                return scores, readings
            at = reading.find(word, at + 1)
    return None, readings


def main(argv):
    if len(argv) < 6:
        print(__doc__)
        return 2
    box = tuple(int(v) for v in argv[3].split(","))
    colour = tuple(int(v) for v in argv[4].split(","))
    word = argv[5]
    try:
        masks = glyph_masks(argv[2], set(word) | set("0123456789"))
        lines = lines_of_glyphs(argv[1], box, colour)
    except (OSError, ValueError, zlib.error, AttributeError) as error:
        print("cannot read: %s" % error)
        return 2
    missing = set(word) - set(masks)
    if missing:
        print("the font has no glyph for %s" % "".join(sorted(missing)))
        return 2
    scores, readings = find_word(lines, masks, word)
    if scores is None:
        print("\"%s\" not found; the lines read as %s" % (word, readings))
        return 1
    print("\"%s\" found (match %s)" % (word, ", ".join("%.2f" % s for s in scores)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
