#!/usr/bin/env python3
"""The characters' placeholder frames (tools/demo/make-character-frames) carry their animation's name
only where the game shows them the right way round: the frames of the directions 1 to 3 are also
drawn mirrored (as 7 to 5), and the butler's "MirrorAnim" animations with his mirror flag inverted,
so those hold no lettering; every other frame does. A player once read "NEYTRAL 1" backwards on the
estate and in the credits.

    character_frame_labels.py SOURCE_ROOT
"""
import os, re, sys
root = sys.argv[1]
sys.path.insert(0, os.path.join(root, "tests"))
from shop_road import load_tool
frames = load_tool(root, "make-character-frames")
with open(os.path.join(root, "data", "Velmer_Settings.xml"), encoding="utf-8") as f:
    inverted = set(re.findall(r'<MirrorAnim\s+name="([^"]*)"', f.read()))
if not inverted:
    sys.exit("the butler's settings name no inverted animation: nothing to check them by")
ink = bytes(frames.INK) + b"\xff"
wrong = []
checked = 0
for figure in ("testfigure", "velmer"):
    frames.use_shape(figure)
    for base, direction, count in frames.FIGURES[figure]:
        name = "%s%d" % (base, direction)
        pixels = frames.draw(base, direction, 0, count).pixels
        lettered = any(pixels[i:i + 4] == ink for i in range(0, len(pixels), 4))
        mirrored_somewhere = direction in (1, 2, 3) or name in inverted
        checked += 1
        if lettered == mirrored_somewhere:
            wrong.append("%s %s: %s" % (figure, name, "lettered, and drawn mirrored" if lettered else "no lettering"))
print("%d animations checked" % checked)
for line in wrong[:20]:
    print(line)
sys.exit(1 if wrong else 0)
