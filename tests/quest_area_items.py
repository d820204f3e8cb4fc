#!/usr/bin/env python3
"""The items a quest's area holds (data/GameQuests.xml, made by tools/demo/make-quest-data) are told
apart by the player: inside one area each item has a picture of its own shape (not a box of another
colour: the first quest's ring and coin were both plain 14-pixel squares, and the dog wants the
coin) and a tool tip whose text is in texts/quests.xml.

    quest_area_items.py SOURCE_ROOT
"""
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_pixels import read_png  # noqa: E402

data = os.path.join(sys.argv[1], "data")
with open(os.path.join(data, "texts", "quests.xml"), encoding="utf-8") as f:
    texts = f.read()


def shape(texture):
    """The picture's opaque pixels, as a set of (x, y)."""
    width, height, channels, rows = read_png(os.path.join(data, texture))
    if channels < 4:
        return {(x, y) for y in range(height) for x in range(width)}
    return {(x, y) for y in range(height) for x in range(width) if rows[y][x * channels + 3] > 0}


faults = []
areas = 0
for quest in ET.parse(os.path.join(data, "GameQuests.xml")).getroot().iter("quest"):
    items = {item.get("name"): item for item in quest.iter("item")}
    for area in (item for item in quest.iter("item") if item.get("type") == "area"):
        areas += 1
        inside = [items[s.get("name")] for s in area.iter("subitem") if s.get("name") in items]
        shapes = {}
        for item in inside:
            name = "%s's %s" % (quest.get("name"), item.get("name"))
            tip = item.get("tooltip")
            if not tip:
                faults.append("%s has no tool tip" % name)
            elif '<Data ss:Type="String">%s</Data>' % tip not in texts:
                faults.append("%s's tool tip %s has no text" % (name, tip))
            look = frozenset(shape(item.get("texture")))
            if look in shapes:
                faults.append("%s has the shape of %s" % (name, shapes[look]))
            shapes[look] = name
print("%d areas checked" % areas)
if areas == 0:
    faults.append("no quest has an area")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
