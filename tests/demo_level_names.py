#!/usr/bin/env python3
"""The names of the demo levels' findable objects say what their pictures show: in each level file of
tools/demo/make-demo-levels, an object's English name and each of its multinames start with the
colour of its picture (the colour most of its opaque pixels have, named as the generator names
colours), and no two findable objects of a level read alike (a kitchen's blue cup was offered as
a "red hoop").

    demo_level_names.py SOURCE_ROOT
"""
import collections
import importlib.machinery
import os
import sys
import xml.etree.ElementTree as ET

root = sys.argv[1]
data = os.path.join(root, "data")
sys.path.insert(0, os.path.join(root, "tests"))
from check_pixels import read_png  # noqa: E402

levels = importlib.machinery.SourceFileLoader("levels", os.path.join(root, "tools", "demo", "make-demo-levels")).load_module()


def fill_colour(path):
    _w, _h, channels, rows = read_png(path)
    counts = collections.Counter(tuple(row[x:x + 3]) for row in rows for x in range(0, len(row), channels)
                                 if channels == 3 or row[x + 3] == 255)
    return counts.most_common(1)[0][0]


faults = []
for level in ("bufet2", "kitchen6", "greenX", "collect1"):
    file_root = ET.parse(os.path.join(data, "levels", level + ".xml")).getroot()
    textures = {t.get("id"): t.get("path").replace("\\", "/") for t in file_root.iter("texture2D")}
    colours, seen = {}, {}
    for picture in file_root.find("objects"):
        english = [t.get("value") for t in picture.findall("text1")]
        attributes = picture.find("attributes")
        if not english or (attributes is not None and attributes.get("type") == "GolfBall"):
            continue
        object_id = picture.get("objectId")
        colour = levels.colour_words(fill_colour(os.path.join(data, textures[picture.get("textureId")])))[1]
        colours[object_id] = colour
        name = english[0]
        if not name.startswith(colour + " "):
            faults.append('%s: %s is called "%s" but its picture is %s' % (level, object_id, name, colour))
        if name in seen:
            faults.append('%s: %s and %s are both called "%s"' % (level, seen[name], object_id, name))
        seen[name] = object_id
    for multiname in file_root.iter("multiname"):
        object_id = multiname.get("objectId")
        for name in (n.get("value") for n in multiname.findall("name")):
            if object_id in colours and not name.startswith(colours[object_id] + " "):
                faults.append('%s: %s is also called "%s" but its picture is %s' % (level, object_id, name,
                                                                                  colours[object_id]))
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
