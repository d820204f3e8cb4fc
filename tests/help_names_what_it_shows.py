#!/usr/bin/env python3
"""The estate's help overlay describes the screen it covers: for each hint window of the layer
"ShopHelp" in data/Help_GUI.xml, with its text from data/texts/help.xml,

  - the text exists;
  - every thing the text tells the player to click ("click X", "click a X") is on the estate's
    screen: a button of the estate's panels named by the caption its picture shows (the captions
    of tests/shop_button_captions.py), or a purchase of the shop's row;
  - a window that names a button points at it: it has an arrow that leaves the window towards the
    button's side (right or left of the window, above or below it).

    help_names_what_it_shows.py SOURCE_FOLDER
"""
import importlib.machinery
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
DATA = os.path.join(ROOT, "data")
captions = importlib.machinery.SourceFileLoader(
    "captions", os.path.join(ROOT, "tests", "shop_button_captions.py")).load_module()

# The panels round the estate while the help is shown (the shop's estate mode).
ESTATE_PANELS = ("MenuPanel", "MoneyPanel", "ShopPanel", "ShopPanelLeft", "ShopPanelRight")
# Things of the estate's screen a player may be told to click besides the captioned buttons.
ESTATE_THINGS = {"purchase"}
ARTICLES = {"a", "an", "the", "any", "one"}


def estate_buttons():
    """Caption: (x, y) of the button's middle on screen, y up, with its panel in."""
    buttons = {}
    for panel in ET.parse(os.path.join(DATA, "Shop_Settings.xml")).getroot():
        if panel.tag not in ESTATE_PANELS:
            continue
        key = next(k for k in panel.find("path") if float(k.get("time")) == 0)
        for button in panel.iter("button"):
            word = captions.WORDS.get(button.get("name"))
            if word:
                where = button.find("position")
                buttons[word] = (int(key.get("x")) + int(where.get("x")), int(key.get("y")) + int(where.get("y")))
    return buttons


def texts():
    table = {}
    for row in ET.parse(os.path.join(DATA, "texts", "help.xml")).getroot().iter("Row"):
        cells = [d.text or "" for d in row.iter("Data")]
        if len(cells) >= 3:
            table[cells[0]] = cells[2]
    return table


def clicked_things(text):
    """The things a text tells the player to click, as written."""
    things = []
    for match in re.finditer(r"\bclick\s+((?:\w+\s+)?\w+)", text, re.IGNORECASE):
        words = match.group(1).split()
        if len(words) == 2 and words[0].lower() not in ARTICLES:
            words = words[:1]
        things.append(words[-1])
    return things


def points_towards(arrows, window, button):
    """True when an arrow leaves the window (its lower-left corner) towards the button's side."""
    dx, dy = button[0] - window[0], button[1] - window[1]
    for arrow in arrows:
        direction = arrow.get("direction", "")
        sides = set(direction.split("-"))
        if sides & {"right", "left"} and ("right" in sides) != (dx > 0):
            continue
        vertical = sides & {"up", "down"}
        if vertical and ("up" in vertical) != (dy > 0):
            continue
        if sides & {"right", "left", "up", "down"}:
            return True
    return False


def main():
    buttons, table, failures = estate_buttons(), texts(), []
    layer = next(l for l in ET.parse(os.path.join(DATA, "Help_GUI.xml")).getroot().iter("Layer")
                 if l.get("name") == "ShopHelp")
    fades = list(layer.iter("HelpFade"))
    for fade in fades:
        text_id = fade.get("textId")
        text = table.get(text_id)
        if text is None:
            failures.append("%s: no text" % text_id)
            continue
        pos = fade.find("pos")
        window = (int(pos.get("x")), int(pos.get("y")))
        for thing in clicked_things(text):
            if thing in buttons:
                if not points_towards(fade.findall("arrow"), window, buttons[thing]):
                    failures.append('%s: "%s" names the button %s at %s, but no arrow points that way'
                                    % (text_id, text, thing, buttons[thing]))
            elif thing.lower() not in ESTATE_THINGS:
                failures.append('%s: "%s" asks for a click on "%s", which the estate does not show (its buttons: %s)'
                                % (text_id, text, thing, ", ".join(sorted(buttons))))
        print("%s: %s" % (text_id, text))
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures or not fades else 0


if __name__ == "__main__":
    sys.exit(main())
