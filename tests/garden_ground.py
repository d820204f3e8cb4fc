#!/usr/bin/env python3
"""What lies flat on the demo garden's ground is drawn below its horizon (data/ of the source folder):
every plot marked out for a purchase not bought yet (the first look of each purchase in
data/Garden_Purchases.xml) and every quest item the player picks up in the garden (data/GameQuests.xml)
stands whole under the sky line of the lawn's pictures (tools/demo/make-garden-data). The garden's
top row of plots and the third quest's planks were drawn in the sky.

    garden_ground.py SOURCE_FOLDER
"""
import importlib.machinery
import os
import struct
import sys
import xml.etree.ElementTree as ET

ROOT = sys.argv[1]
DATA = os.path.join(ROOT, "data")
GARDEN = importlib.machinery.SourceFileLoader(
    "garden_data", os.path.join(ROOT, "tools", "demo", "make-garden-data")).load_module()


def png_height(path):
    with open(os.path.join(DATA, path.replace("\\", "/")), "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])[1]


def plots():
    """(name, bottom y, height) of the first look of every purchase but the lawn."""
    root = ET.parse(os.path.join(DATA, "Garden_Purchases.xml")).getroot()
    objects = {o.get("name"): o for o in root.iter("Object") if o.get("type")}
    found = []
    for purchase in root.iter("Purchase"):
        first = purchase.find("Specimen")
        for reference in ([] if first is None or purchase.get("name") == "Gazone" else first.iter("Object")):
            element = objects.get(reference.get("name"))
            if element is not None and element.get("texID"):
                found.append((element.get("name"), float(element.get("y")), png_height(element.get("texID"))))
    return found


def picked_up_items():
    """(name, y, height) of every item taken from the garden into the quest panel."""
    root = ET.parse(os.path.join(DATA, "GameQuests.xml")).getroot()
    found = []
    for item in list(root.iter("item")) + list(root.iter("subitem")):
        if item.get("scene") == "Garden" and item.get("type") == "means" and item.get("y") is not None:
            found.append((item.get("name"), float(item.get("y")), png_height(item.get("texture"))))
    return found


def main():
    flat = plots()
    items = picked_up_items()
    faults = []
    if len(flat) < 10:
        faults.append(f"only {len(flat)} plots found")
    if not any(name.startswith("Plank") for name, _, _ in items):
        faults.append("no planks found in the garden")
    for name, y, height in flat + items:
        if y < 0 or y + height > GARDEN.SKY_LINE:
            faults.append(f"{name} spans y {y:g} to {y + height:g}, above the horizon at {GARDEN.SKY_LINE}")
    if faults:
        sys.exit("garden_ground: " + "\n".join(faults))
    print(f"{len(flat)} plots and {len(items)} items lie below the horizon at {GARDEN.SKY_LINE}")


if __name__ == "__main__":
    main()
