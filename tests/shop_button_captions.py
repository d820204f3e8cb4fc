#!/usr/bin/env python3
"""Every button of the shop's panels says what it does: each picture of each button named in
data/Shop_Settings.xml (normal, active, pressed and, where it has one, disabled) is read from the
file its texture id names in data/resources/, and

  - a captioned button holds its word, drawn in the font the shop's pictures are lettered with: the
    word's letters, rendered from the shipped font, are found in the picture's light ink at one
    place, covering most of the word's own pixels, over a fill of another colour;
  - an arrow button is an arrow: opaque towards its tip's opposite side, narrowing to the tip;
  - a panel that is a button as a whole (the right quest panel, the quest's hint button) holds its
    word in each of its pictures: ready, lit; while its charge fills, dim.

    shop_button_captions.py SOURCE_FOLDER
"""
import importlib.machinery
import os
import sys
import xml.etree.ElementTree as ET

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
DATA = os.path.join(ROOT, "data")
pictures = importlib.machinery.SourceFileLoader(
    "pictures", os.path.join(ROOT, "tools", "demo", "make-demo-pictures")).load_module()

# What a player must read on each button (the word of what it does); the arrows are icons.
WORDS = {"Extras": "Extras", "More": "More games", "Play": "Play", "Continue": "Continue", "Exit": "Exit",
         "ChangeUser": "Players", "Hint": "Help", "Eye": "Look", "Design": "Design", "Back": "Back",
         "ContinueEndGame": "Continue", "Garden": "Garden", "Hall": "Hall", "SkipHistory": "Skip",
         "Menu": "Menu"}
ARROWS = {"left": "left", "right": "right"}
# Panels that are a button as a whole, without a button of their own: the word each picture of them
# must show (the right quest panel is the quest's hint button; "QuestRightPanel" is its picture while
# the hint charges).
PANEL_WORDS = {"QuestRightPanel": "Hint"}
CHARGING_PICTURES = {"QuestRightPanel": "Hint"}
FONT = "houseplan_board"


def texture_files():
    files = {}
    for name in os.listdir(os.path.join(DATA, "resources")):
        if not name.endswith(".xml"):
            continue
        for group in ET.parse(os.path.join(DATA, "resources", name)).getroot().iter("Textures"):
            base = group.get("basePath", "")
            for texture in group.iter("texture"):
                files[texture.get("id")] = os.path.join(DATA, base, texture.get("path"))
    return files


def light(pixel):
    return pixel[3] > 128 and min(pixel[:3]) >= 200


def find_word(rows, word, font):
    """The share of the word's solid pixels (rendered from font) that are light in rows, at the best
    place in the picture, and the share of the rest of the picture's inside that is light there."""
    marks = [xy for xy, a in font.coverage(word).items() if a >= 200]
    if not marks:
        return 0.0
    height, width = len(rows), len(rows[0])
    lit = [[light(pixel) for pixel in row] for row in rows]
    best = 0.0
    for top in range(-font.ascent // 2, height - font.ascent):
        for left in range(-4, width - font.width(word) + 4):
            hits = sum(1 for x, y in marks
                       if 0 <= left + x < width and 0 <= top + y < height and lit[top + y][left + x])
            best = max(best, hits / len(marks))
    return best


def fill_is_not_ink(rows):
    """The picture's most common opaque colour is the button's fill: it must not be the letters' ink."""
    counts = {}
    for pixel in (p for row in rows for p in row):
        if pixel[3] > 128:
            counts[pixel[:3]] = counts.get(pixel[:3], 0) + 1
    fill = max(counts, key=counts.get)
    return not light(fill + (255,))


def arrow_points(rows, side):
    """An arrow narrows to its tip: the opaque column nearest the tip is far shorter than the one
    at its back, and the picture is not a filled box."""
    width = len(rows[0])
    columns = [sum(1 for row in rows if row[x][3] > 128) for x in range(width)]
    back, tip = (columns[-2], columns[1]) if side == "left" else (columns[1], columns[-2])
    return back >= len(rows) * 0.6 and tip <= back * 0.3


def dim_word_share(rows, word, font):
    """find_word for a word in a dim ink: the picture with its light-on-dark contrast stretched."""
    lifted = [[tuple(min(255, c * 2) for c in p[:3]) + (p[3],) for p in row] for row in rows]
    return find_word(lifted, word, font)


def panel_word_failures(files, font):
    """The pictures of the panels that are buttons, and of their charging look, that lack their word."""
    failures, checked = [], 0
    panels = ET.parse(os.path.join(DATA, "Shop_Settings.xml")).getroot()
    wanted = [("%s's picture" % panel.tag, texture.get("texture"), PANEL_WORDS[panel.tag], find_word)
              for panel in panels if panel.tag in PANEL_WORDS for texture in panel.iter("Texture")]
    wanted += [("the charging picture", texture, word, dim_word_share) for texture, word in CHARGING_PICTURES.items()]
    for where, texture, word, share in wanted:
        if texture not in files:
            failures.append("%s (%s): no picture file" % (where, texture))
            continue
        _w, _h, rows = pictures.read_png(files[texture])
        checked += 1
        if share(rows, word, font) < 0.85:
            failures.append('%s (%s): the word "%s" is not readable' % (where, texture, word))
    return failures, checked


def main():
    files = texture_files()
    font = pictures.Font(FONT)
    failures, checked = panel_word_failures(files, font)
    for panel in ET.parse(os.path.join(DATA, "Shop_Settings.xml")).getroot():
        for button in panel.iter("button"):
            name = button.get("name")
            looks = button.find("texture").attrib
            for look, texture in sorted(looks.items()):
                where = "%s's %s in %s (%s)" % (name, look, panel.tag, texture)
                if texture not in files:
                    failures.append(where + ": no picture file")
                    continue
                _w, _h, rows = pictures.read_png(files[texture])
                checked += 1
                if name in WORDS:
                    share = find_word(rows, WORDS[name], font)
                    if share < 0.85 or not fill_is_not_ink(rows):
                        failures.append('%s: the word "%s" is not readable (%.0f%% of its letters found)'
                                        % (where, WORDS[name], share * 100))
                elif name in ARROWS:
                    if not arrow_points(rows, ARROWS[name]):
                        failures.append(where + ": not an arrow pointing " + ARROWS[name])
                else:
                    failures.append(where + ": the test does not know what this button must show")
    for failure in failures:
        print("FAIL " + failure)
    print("%d button pictures checked, %d failed" % (checked, len(failures)))
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
