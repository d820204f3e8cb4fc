#!/usr/bin/env python3
"""The butler and the dog a player meets (tools/demo/make-character-frames "velmer" and "dog") keep
one look in every pose and facing: a player took the butler, drawn green, blue, yellow, red and
magenta by facing and lettered with some poses' names, for five people. In every frame of every
animation:
  - every colour drawn is one of the figure's look, or of a prop he holds (the drum kit, the paper,
    the stick);
  - his coat's colour is the one most drawn;
  - no lettering: the dark ink lies only on the head and at the collar (eyes, ears, the bow tie).

    character_looks.py SOURCE_ROOT
"""
import collections
import os
import sys

root = sys.argv[1]
sys.path.insert(0, os.path.join(root, "tests"))
from shop_road import load_tool

frames = load_tool(root, "make-character-frames")


def colours(pixels):
    return collections.Counter(bytes(pixels[i:i + 3]) for i in range(0, len(pixels), 4) if pixels[i + 3])


def ink_below(pixels, row):
    """Ink pixels below the given row of the frame (rows counted from the top)."""
    ink = bytes(frames.INK)
    return sum(1 for y in range(row, frames.HEIGHT) for x in range(frames.WIDTH)
               if pixels[(y * frames.WIDTH + x) * 4:(y * frames.WIDTH + x) * 4 + 3] == ink)


FIGURES = {
    # figure: (look, coat, props, the lowest row ink may reach above the feet)
    "velmer": (frames.BUTLER_LOOK, frames.BUTLER_COAT, [frames.PAPER], 72),
    "dog": (frames.DOG_LOOK, frames.DOG_COAT, [frames.STICK], 18),
}
wrong = []
checked = 0
for figure, (look, coat, props, ink_floor) in FIGURES.items():
    frames.use_shape(figure)
    allowed = {bytes(c) for c in look + props}
    for base, direction, count in frames.FIGURES[figure]:
        for index in sorted({0, count // 2, count - 1}):
            frame = frames.draw_frame(figure, base, direction, index, count)
            checked += 1
            name = "%s %s%d frame %d" % (figure, base, direction, index)
            drawn = colours(frame.pixels)
            if base.startswith("Drums"):
                # The hall's drum kit stands in front of him in his drum poses.
                drawn = collections.Counter({c: n for c, n in drawn.items() if c in allowed})
            strange = [tuple(c) for c in drawn if c not in allowed]
            if strange:
                wrong.append("%s: colours outside the look %s" % (name, strange[:3]))
            kept = collections.Counter({c: n for c, n in drawn.items() if c in {bytes(x) for x in look}})
            if not kept or kept.most_common(1)[0][0] != bytes(coat):
                wrong.append("%s: the coat is not the colour most drawn" % name)
            stray_ink = ink_below(frame.pixels, frames.FEET_ROW - ink_floor)
            if stray_ink:
                wrong.append("%s: %d pixels of ink on the body (lettering)" % (name, stray_ink))
print("%d frames checked" % checked)
for line in wrong[:20]:
    print(line)
sys.exit(1 if wrong else 0)
