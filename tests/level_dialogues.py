#!/usr/bin/env python3
"""Each play of a demo level variant (data/Levels.xml, made by tools/demo/make-demo-levels) comes with
its own dialogue: a variant plays its first, second and third level in turn (the n-th play of a
variant with c levels takes slot n mod c: 0 first, 1 second, 2 third), so
  - every slot a variant's rotation reaches names a level of the level list (a variant with a third
    level and no second one fell back to another room on its second play);
  - no two slots of the variants' rotations lead to the same dialogue before or after the level (a
    player heard "Something smells burnt in here..." on the second, third and sixth levels);
  - every dialogue named exists in DialogWindowBeforeISpy.xml, every phrase of it in texts/dialogs.xml;
  - no phrase before a level takes an earlier visit for granted ("once more", "again"): a stage reached
    early counts the variants it skipped as played, so any slot may be the player's first sight of a
    room (a new player's first kitchen opened with "The kitchen once more, madam...").

    level_dialogues.py SOURCE_ROOT
"""
import collections
import re
import os
import sys
import xml.etree.ElementTree as ET

data = os.path.join(sys.argv[1], "data")
root = ET.parse(os.path.join(data, "Levels.xml")).getroot()
levels = {level.get("id"): level for level in root.find("LevelMap").findall("level")}
dialogues = {d.get("Name"): d for d in ET.parse(os.path.join(data, "DialogWindowBeforeISpy.xml")).getroot()
             .findall("Dialogs")}
with open(os.path.join(data, "texts", "dialogs.xml"), encoding="utf-8") as f:
    texts = f.read()

faults = []
said_at = collections.defaultdict(list)   # dialogue -> the slots that lead to it
for variant in root.find("LevelVariant").findall("Level"):
    name = variant.get("id")
    count = 1 + bool(variant.get("second")) + bool(variant.get("third"))
    for play in range(count):
        slot = ("first", "second", "third")[play]
        level_id = variant.get(slot)
        where = "%s's %s level" % (name, slot)
        if not level_id or level_id not in levels:
            faults.append("%s names no level of the list (%r)" % (where, level_id))
            continue
        for kind in ("dialog", "dialog2"):
            dialogue = levels[level_id].get(kind)
            if dialogue:
                said_at[dialogue].append("%s (%s)" % (where, level_id))

before_level = set()
for level in levels.values():
    if level.get("dialog"):
        before_level.add(level.get("dialog"))
REVISIT = re.compile(r"\b(once more|again)\b", re.IGNORECASE)


def phrase_text(text_id):
    found = re.search(r'<Data ss:Type="String">%s</Data></Cell><Cell>.*?</Cell><Cell><Data ss:Type="String">([^<]*)</Data>'
                      % re.escape(text_id), texts)
    return found.group(1) if found else ""


for dialogue, slots in sorted(said_at.items()):
    if len(slots) > 1:
        faults.append("the dialogue %s comes on %s" % (dialogue, ", ".join(slots)))
    if dialogue not in dialogues:
        faults.append("the dialogue %s is not in DialogWindowBeforeISpy.xml" % dialogue)
        continue
    for phrase in dialogues[dialogue].findall("Phrase"):
        if '<Data ss:Type="String">%s</Data>' % phrase.get("textId") not in texts:
            faults.append("the phrase %s of %s has no text" % (phrase.get("textId"), dialogue))
        elif dialogue in before_level and REVISIT.search(phrase_text(phrase.get("textId"))):
            faults.append("the phrase %s before %s speaks of an earlier visit: %r"
                          % (phrase.get("textId"), ", ".join(slots), phrase_text(phrase.get("textId"))))

print("dialogues by slot: %s" % dict(said_at))
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
