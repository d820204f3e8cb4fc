#!/usr/bin/env python3
"""The demo's purchase data agrees across its files (data/ of the source folder):

  styles      every purchase of the catalogue (data/SlotIcons.xml and data/Premium/SlotIcons.xml,
              slot i is the hall's purchase i in data/Hall_Purchases.xml) offers no more styles
              than the hall has bought looks for it (its specimens but the unbought one): a style
              beyond them would be charged for and show nothing new;
  out-points  every purchase of the hall has the points the butler (data/Velmer_Settings.xml) and
              the dog (data/Animal_Settings.xml) step to, out of its way, while it is chosen.

    demo_purchase_data.py SOURCE_FOLDER styles|out-points
"""
import os
import sys
import xml.etree.ElementTree as ET

ROOT, CHECK = sys.argv[1], sys.argv[2]
DATA = os.path.join(ROOT, "data")


def hall_purchases():
    """(name, bought looks) of the hall's purchases, in order."""
    root = ET.parse(os.path.join(DATA, "Hall_Purchases.xml")).getroot()
    return [(p.get("name"), len(p.findall("Specimen")) - 1) for p in root.iter("Purchase")]


def styles():
    faults = []
    hall = hall_purchases()
    for catalogue in ("SlotIcons.xml", os.path.join("Premium", "SlotIcons.xml")):
        for index, purchase in enumerate(ET.parse(os.path.join(DATA, catalogue)).getroot().iter("Purchase")):
            offered = len(purchase.findall("Icon"))
            looks = hall[index][1] if index < len(hall) else 0
            if offered > looks:
                faults.append("%s: %s offers %d styles, the hall has %d looks"
                              % (catalogue, purchase.get("Name"), offered, looks))
    return faults


def out_points():
    faults = []
    for settings in ("Velmer_Settings.xml", "Animal_Settings.xml"):
        root = ET.parse(os.path.join(DATA, settings)).getroot()
        named = {p.get("name") for section in root.iter("OutPurchasePoints") for p in section.iter("Purchase")
                 if p.find("IPoint") is not None}
        faults += ["%s: no OutPurchasePoints for %s" % (settings, name)
                   for name, _looks in hall_purchases() if name not in named]
    return faults


faults = {"styles": styles, "out-points": out_points}[CHECK]()
if faults:
    sys.exit("\n".join(faults))
print("demo purchase data: %s agree" % CHECK)
