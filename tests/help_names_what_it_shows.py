#!/usr/bin/env python3
"""The estate's help overlay describes the screen it covers: for each hint window of the layer
"ShopHelp" in data/Help_GUI.xml, with its text from data/texts/help.xml,

  - the text exists;
  - every thing the text tells the player to click ("click X", "click a X") is on the estate's
    screen: a button of the estate's panels named by the caption its picture shows (the captions
    of tests/shop_button_captions.py), or a purchase of the shop's row;
  - a window that names a button points at it: it has an arrow that leaves the window towards the
    button's side (right or left of the window, above or below it);
  - no arrow runs into another window, nor over its own window's text: the windows are sized round
    their texts (the font's glyph widths) and pictures as the game lays them out, the arrows drawn
    from the pieces' ink (8-unit shafts, 32-unit heads and elbows) as the game draws them.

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
# The help pictures are drawn at build time; their sizes come from the tool that draws them.
help_pictures = importlib.machinery.SourceFileLoader(
    "help_pictures", os.path.join(ROOT, "tools", "demo", "make-help-pictures")).load_module()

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
    """Text id: (style, text)."""
    table = {}
    for row in ET.parse(os.path.join(DATA, "texts", "help.xml")).getroot().iter("Row"):
        cells = [d.text or "" for d in row.iter("Data")]
        if len(cells) >= 3:
            table[cells[0]] = (cells[1], cells[2])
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


# The window's layout: the text's room inside the frame before pictures are added (left, right,
# lower, upper), the least height, and the arrow pieces' size and ink (the shaft's band is 8 of 32).
BASE_MARGINS = (25, 25, 0, 40)
LEAST_HEIGHT = 59
PIECE = 32
SHAFT_INK = 4


def font_metrics(name):
    """Glyph advances (A + B + C by character code), the space's width and the line height of a font
    of data/fonts/."""
    advances, values = {}, {}
    with open(os.path.join(DATA, "fonts", name + ".txt"), encoding="utf-8") as f:
        for line in f:
            glyph = re.match(r"char = (\d+); A = (-?\d+); B = (-?\d+); C = (-?\d+);", line)
            if glyph:
                advances[int(glyph.group(1))] = sum(int(glyph.group(i)) for i in (2, 3, 4))
            elif "=" in line:
                key, value = (part.strip() for part in line.split("=", 1))
                values[key] = value
    height = int(values["height"])
    return advances, int(values.get("spaceWidth", height // 4)), height


def text_size(text, style):
    font = re.search(r"font=(\S+)", style)
    advances, space, height = font_metrics(font.group(1) if font else "arial")
    return sum(space if c == " " else advances.get(ord(c), 0) for c in text), height


def picture_size(texture_id):
    make = help_pictures.PICTURES.get(texture_id)
    if not make:
        return 0, 0
    width, height, _rows = make()
    return width, height


def window_layout(fade, text, style):
    """The window (x0, y0, x1, y1) and its text's box, scene units with y up, as the game lays them out."""
    pos = fade.find("pos")
    x, y = int(pos.get("x")), int(pos.get("y"))
    left, right, lower, upper = BASE_MARGINS
    up = down = side = 0
    for image in fade.findall("image"):
        width, height = picture_size(image.get("textureId"))
        state = image.get("state")
        up = max(up, height) if state == "up" else up
        down = max(down, height) if state == "down" else down
        side = max(side, width) if state == "right" else side
    right, lower, upper = right + side, lower + down, upper + up
    text_width, text_height = text_size(text, style)
    width = max(text_width + left + right, int(fade.get("minWidth", 0)))
    height = max(text_height + lower + upper, LEAST_HEIGHT)
    centre_x = x + (width - right + left) // 2
    top = y + height // 2 + text_height // 2
    return (x, y, x + width, y + height), (centre_x - text_width // 2, top - text_height, centre_x + text_width // 2, top)


def arrow_boxes(arrow, window):
    """The boxes an arrow's shaft, elbow and head cover outside its window's side (its tail is a dot
    inside the window's rim), as the game draws them."""
    x0, y0, x1, y1 = window
    width, height = x1 - x0, y1 - y0
    direction = arrow.get("direction", "")
    length1, length2 = float(arrow.get("lenght1", 0)), float(arrow.get("lenght2", 0))
    dx, dy = float(arrow.get("xOffset", 0)), float(arrow.get("yOffset", 0))
    half = PIECE / 2
    if length2 > 0:
        # Sideways from the side's middle for length1, an elbow, then up or down for length2.
        middle = y0 + height // 2
        side = 1 if direction.startswith("right") else -1 if direction.startswith("left") else 0
        vertical = 1 if direction.endswith("-up") else -1 if direction.endswith("-down") else 0
        if not side or not vertical:
            return []
        start = x1 if side > 0 else x0

        def box(across, up):
            """The box from `across` (distances out from the side) and `up` (distances from the middle
            towards the head)."""
            xs = [start + side * a for a in across]
            ys = [middle + vertical * u for u in up]
            return (min(xs), min(ys), max(xs), max(ys))
        leg = length1 + 13   # the elbow's middle, where the second shaft runs
        return [box((0, length1), (-SHAFT_INK, SHAFT_INK)),
                box((length1 - 3, length1 + 29), (-half, half)),
                box((leg - SHAFT_INK, leg + SHAFT_INK), (half, half + length2)),
                box((length1 - 3, length1 + 29), (length2, length2 + PIECE))]
    if length1 <= 0:
        return []
    # Straight: from the middle of its side, the head's tip half a piece past length1.
    middle_x, middle_y = x0 + dx + width // 2, y0 + dy + height // 2
    reach = length1 + half
    if direction == "up":
        return [(middle_x - SHAFT_INK, y1 + dy, middle_x + SHAFT_INK, y1 + dy + length1 - half),
                (middle_x - half, y1 + dy + length1 - half, middle_x + half, y1 + dy + reach)]
    if direction == "down":
        return [(middle_x - SHAFT_INK, y0 + dy - length1 + half, middle_x + SHAFT_INK, y0 + dy),
                (middle_x - half, y0 + dy - reach, middle_x + half, y0 + dy - length1 + half)]
    if direction == "right":
        return [(x1 + dx, middle_y - SHAFT_INK, x1 + dx + length1 - half, middle_y + SHAFT_INK),
                (x1 + dx + length1 - half, middle_y - half, x1 + dx + reach, middle_y + half)]
    if direction == "left":
        return [(x0 + dx - length1 + half, middle_y - SHAFT_INK, x0 + dx, middle_y + SHAFT_INK),
                (x0 + dx - reach, middle_y - half, x0 + dx - length1 + half, middle_y + half)]
    return []


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def arrows_clear_of_windows(fades, table, styles):
    """Faults where an arrow runs into another window or over its own window's text."""
    laid = [(fade, *window_layout(fade, table[fade.get("textId")], styles[fade.get("textId")]))
            for fade in fades if fade.get("textId") in table and fade.find("pos") is not None]
    faults = []
    for fade, window, text_box in laid:
        for arrow in fade.findall("arrow"):
            boxes = arrow_boxes(arrow, window)
            named = "%s's arrow %s" % (fade.get("textId"), arrow.get("direction"))
            if any(overlap(box, text_box) for box in boxes):
                faults.append("%s covers its own text %s" % (named, text_box))
            for other, other_window, _other_text in laid:
                if other is not fade and any(overlap(box, other_window) for box in boxes):
                    faults.append("%s runs into the window of %s %s" % (named, other.get("textId"), other_window))
    return faults


def main():
    buttons, rows, failures = estate_buttons(), texts(), []
    table = {key: text for key, (_style, text) in rows.items()}
    styles = {key: style for key, (style, _text) in rows.items()}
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
    failures += arrows_clear_of_windows(fades, table, styles)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures or not fades else 0


if __name__ == "__main__":
    sys.exit(main())
