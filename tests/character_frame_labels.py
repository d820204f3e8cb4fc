#!/usr/bin/env python3
"""The tests' placeholder figure (tools/demo/make-character-frames "testfigure") carries a label only
where the game shows it the right way round: the frames of the directions 1 to 3 are also drawn
mirrored (as 7 to 5), so those hold no lettering; every other frame does. A player once read
"NEYTRAL 1" backwards: a label, read back from the frame's pixels letter by letter, is English words
that say the pose. (The figures a player meets carry no lettering at all: character_looks.py.)

    character_frame_labels.py SOURCE_ROOT
"""
import os, sys
root = sys.argv[1]
sys.path.insert(0, os.path.join(root, "tests"))
from shop_road import load_tool
frames = load_tool(root, "make-character-frames")
ink = bytes(frames.INK) + b"\xff"
# The words a label may use: plain English for what the figure does.
ENGLISH = {"STAND", "WALK"}
SCALE, ADVANCE = 2, 8
GLYPH_OF = {bits: letter for letter, bits in frames.GLYPHS.items()}


def read_label(pixels):
    """The lines of lettering on a frame, read as a reader would: rows of ink make a line, and the line
    reads as the letters, centred on the body, whose 3 x 5 shapes its ink matches exactly."""
    def inked(x, y):
        i = (y * frames.WIDTH + x) * 4
        return 0 <= x < frames.WIDTH and pixels[i:i + 4] == ink
    rows = [y for y in range(frames.HEIGHT) if any(inked(x, y) for x in range(frames.WIDTH))]
    lines, y = [], 0
    while y < len(rows):
        top = rows[y]
        while y < len(rows) and rows[y] < top + 5 * SCALE:
            y += 1
        for count in range(1, 9):
            left = frames.FEET_X - (count * ADVANCE - SCALE) // 2
            word = ""
            for n in range(count):
                bits = "".join("1" if inked(left + n * ADVANCE + c * SCALE, top + r * SCALE) else "0"
                               for r in range(5) for c in range(3))
                word += GLYPH_OF.get(bits, "?")
            covered = sum(1 for yy in range(top, top + 5 * SCALE) for x in range(frames.WIDTH) if inked(x, yy))
            if "?" not in word and covered == sum(frames.GLYPHS[l].count("1") for l in word) * SCALE * SCALE:
                lines.append(word)
                break
        else:
            lines.append("?")
    return lines


wrong = []
checked = 0
for figure in ("testfigure",):
    frames.use_shape(figure)
    for base, direction, count in frames.FIGURES[figure]:
        name = "%s%d" % (base, direction)
        pixels = frames.draw(base, direction, 0, count).pixels
        lettered = any(pixels[i:i + 4] == ink for i in range(0, len(pixels), 4))
        mirrored_somewhere = direction in (1, 2, 3)
        checked += 1
        if lettered == mirrored_somewhere:
            wrong.append("%s %s: %s" % (figure, name, "lettered, and drawn mirrored" if lettered else "no lettering"))
        if lettered:
            words = read_label(pixels)
            if not set(words) <= ENGLISH:
                wrong.append("%s %s: the label reads %s" % (figure, name, " ".join(words)))
print("%d animations checked" % checked)
for line in wrong[:20]:
    print(line)
sys.exit(1 if wrong else 0)
