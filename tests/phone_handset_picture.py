#!/usr/bin/env python3
"""Mirra's telephone on her calls (data/textures/train/MirraPhone.png, drawn by
tools/demo/make-shell-pictures) reads as a handset, not as the dark bar a player once saw: along its
length it has two cups (the earpiece and the mouthpiece) wider than the grip between them, its shape
fills well under its bounding box, and a lighter rim outlines its dark body.

    phone_handset_picture.py SOURCE_ROOT
"""
import os, sys
root = sys.argv[1]
sys.path.insert(0, os.path.join(root, "tests"))
from check_pixels import read_png

width, height, channels, rows = read_png(os.path.join(root, "data", "textures", "train", "MirraPhone.png"))
opaque = [[rows[y][x * channels + 3] > 128 for x in range(width)] for y in range(height)]
lit = [rows[y][x * channels:x * channels + 3] for y in range(height) for x in range(width) if opaque[y][x]]
inked_rows = [y for y in range(height) if any(opaque[y])]
inked_columns = [x for x in range(width) if any(opaque[y][x] for y in range(height))]
if not inked_rows:
    sys.exit("the handset picture is empty")
top, bottom = inked_rows[0], inked_rows[-1]
left, right = inked_columns[0], inked_columns[-1]
fill = len(lit) / ((bottom - top + 1) * (right - left + 1))
# The handset is held upright: its width, row by row, swells at both ends (the cups) and narrows
# between them (the grip).
widths = [sum(opaque[y]) for y in range(top, bottom + 1)]
third = len(widths) // 3
ends = (max(widths[:third]), max(widths[-third:]))
grip = min(widths[third:-third])
darkest = min(sum(p) for p in lit)
rim = sum(1 for p in lit if sum(p) >= darkest + 120)
print("bounding box %dx%d, fill %.2f, cups %d and %d wide, grip %d, rim pixels %d"
      % (right - left + 1, bottom - top + 1, fill, ends[0], ends[1], grip, rim))
faults = []
if fill > 0.7:
    faults.append("it fills its bounding box like a bar")
if min(ends) < 1.5 * grip:
    faults.append("no cups wider than the grip at its ends")
if rim < 20:
    faults.append("no lighter rim outlines it")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
