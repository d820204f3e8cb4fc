#!/bin/sh
# A new player's road, by clicks alone after the start (no script calls, no developer keys, no test
# shortcuts; "DevMode" off, a fresh user folder):
#  - the loading screen's click, the first menu's "Play" (which makes "Player 1"), the shop's main
#    menu, whose "Play" button is read back on screen with its caption, and the welcome tutorial,
#    whose skip panel leaves the estate's "Look" and "Menu" buttons whole, and which ends on the
#    estate's "Play";
#  - the first level's start button; the hint count's figure is read back on the hint button's dark
#    badge, beside the magnifying glass, with none of the button's light fill round it; each
#    customer's card names what it wants ("Customer at X,Y
#    waits for "name""): the test looks the name up in the level file (the objects' names in both
#    languages, the multinames, the groups) and clicks an opaque pixel of each such object's picture
#    where the level file puts it; between orders it clicks the desk's money spots;
#  - the statistics sheet's button, the newspaper (its masthead carries the paper's name in light
#    letters) and the tutorial after the first level;
#  - the estate row's first purchase (the furniture), bought by its variant button: its first piece
#    is read back on screen in the estate, where the hall puts it (not under a panel), and its jingle
#    is in the sound output;
#  - the estate's "Play" and the second level's start button; the guest's window of the dialogue
#    before it shows Mirra in person: no telephone handset lies across her portrait.
# The log holds no error line and no "LUA: Error" at the end.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
record_sound_to_wave

export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
python3 - "$ROOT" "$LOG" "$QD_TEST_CLICK_FEED" "$DATA" "$PID" "$WORK" >"$WORK/player.txt" 2>&1 <<'PY'
import os, re, shutil, sys, time
import xml.etree.ElementTree as ET

root, log_path, feed_path, data, pid, work = sys.argv[1:7]
sys.path.insert(0, os.path.join(root, "tests"))
import shop_road

game = shop_road.Game(root, log_path, feed_path, work, int(pid), 1500)
shop = shop_road.load_tool(root, "make-shop-catalogue")
hall = shop_road.load_tool(root, "make-hall-data")
pictures = shop_road.load_tool(root, "make-demo-pictures")
stat_pictures = shop_road.load_tool(root, "make-stat-pictures")
keep = os.environ.get("QD_KEEP_SHOTS")


def shot(name):
    path, picture = game.shot()
    if keep:
        shutil.copy(path, os.path.join(keep, name + ".png"))
    return picture


def caption_ink(picture, box, fill):
    """How many pixels in box (window pixels x0, y0, x1, y1) are the captions' light ink, and whether
    the button's fill shows there too."""
    width, height, channels, rows = picture
    x0, y0, x1, y1 = box
    ink = filled = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            pixel = rows[y][x * channels:x * channels + 3]
            if all(abs(a - b) <= 30 for a, b in zip(pixel, shop.CAPTION_INK)):
                ink += 1
            elif all(abs(a - b) <= 12 for a, b in zip(pixel, fill)):
                filled += 1
    return ink, filled


def count_near(picture, box, colour, tolerance):
    """How many pixels in box (window pixels x0, y0, x1, y1) have colour, within tolerance."""
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if game.near(picture, (x, y), colour, tolerance))


class Level:
    """A level file read as a player's eye would use it: what each name on a card points at, and
    where on the screen an opaque pixel of each object lies."""

    def __init__(self, level_id):
        levels = ET.parse(os.path.join(data, "Levels.xml")).getroot()
        path = next(l.get("path") for l in levels.iter("level") if l.get("id") == level_id)
        self.root = ET.parse(os.path.join(data, path)).getroot()
        self.textures = {t.get("id"): t.get("path").replace("\\", "/") for t in self.root.iter("texture2D")}
        self.found = set()
        # The level's probes: for each findable object a pixel where it lies on top of the others
        # (objects overlap), "x,y=r,g,b:objectId".
        self.probes = {}
        for line in open(os.path.join(data, path[:-len(".xml")] + "_probes.txt"), encoding="utf-8"):
            point, _, label = line.strip().partition("=")
            label = label.partition(":")[2]
            if label and " " not in label:
                self.probes[label] = point

    def objects_named(self, name):
        named = []
        for picture in self.root.find("objects"):
            names = {c.get("value") for c in picture if c.tag in ("text0", "text1")}
            attributes = picture.find("attributes")
            group = attributes.get("gr0_name") if attributes is not None else None
            if name in names or picture.get("group") == name or group == name:
                named.append(picture)
        for multiname in self.root.iter("multiname"):
            if name in {n.get("value") for n in multiname}:
                named += [p for p in self.root.find("objects") if p.get("objectId") == multiname.get("objectId")]
        return named

    def screen_point(self, picture):
        """The object's probe, else the opaque pixel of its picture nearest its middle, in window
        pixels."""
        if picture.get("objectId") in self.probes:
            return self.probes[picture.get("objectId")]
        _w, _h, rows = pictures.read_png(os.path.join(data, self.textures[picture.get("textureId")]))
        h, w = len(rows), len(rows[0])
        best = min(((x - w / 2) ** 2 + (y - h / 2) ** 2, x, y)
                   for y in range(h) for x in range(w) if rows[y][x][3] > 200)
        _d, x, y = best
        return "%d,%d" % (157 + int(picture.get("x")) + x, 600 - int(picture.get("y")) - h + y)


def serve_level(level_id, after_last_order):
    """Plays the level's orders by their names; after_last_order() is clicked once every order is
    shown and served, until the log says the level is over."""
    level = Level(level_id)
    seats = ["%d,%d" % (int(c.get("x")) + 100, 600 - (int(c.get("y")) + 40))
             for c in ET.parse(os.path.join(data, "ISpySettings.xml")).getroot().iter("Customer")]
    order_line = re.compile(r'Customer at -?\d+,-?\d+ waits for "([^"]*)"')
    seen, wanted, turn, shown = 0, [], 0, False
    while "ispy: level over" not in game.log:
        game.check_running("the level's end")
        names = order_line.findall(game.log)
        for name in names[seen:]:
            objects = [p for p in level.objects_named(name) if p.get("objectId") not in level.found]
            if not objects:
                sys.exit('no object of the level is named "%s"' % name)
            for picture in objects:
                level.found.add(picture.get("objectId"))
                wanted.append(level.screen_point(picture))
            print('order "%s": %d object(s)' % (name, len(objects)))
            if not shown:
                shot("level_first_order")
                shown = True
        seen = len(names)
        if game.taken():
            if wanted:
                game.click(wanted.pop(0))
            else:
                total = re.search(r"Level %s: \d+ objects, (\d+) orders" % level_id, game.log)
                if total and seen >= int(total.group(1)):
                    after_last_order()
                else:
                    game.click(seats[turn % len(seats)])
                turn += 1
        time.sleep(0.05)
        game.poll()
    print("orders served:", seen)


# --- Loading, the first menu, the shop's main menu -------------------------------------------------
game.wait_for("First frame drawn")
game.wait_for("loading: handler got LoadingFinished")
shot("loading")
game.press_until("400,590", "loading: handler got StartCross")
game.wait_for("menu: handler got Layer Init")
game.wait_frames(60)
shot("menu")
game.press_until(shop_road.MENU_PLAY, "menu: handler got play press")
game.wait_for("shop: main menu")
# The main menu's "Play" (100 x 36 round its centre): its caption in light ink over its fill.
px, py = (int(v) for v in shop_road.SHOP_MENU_PLAY.split(","))
box = (px - 45, py - 14, px + 45, py + 14)
fill = shop.BUTTON_LOOKS[0][1]
game.shoot_until(lambda p: caption_ink(p, box, fill)[0] >= 40 and caption_ink(p, box, fill)[1] >= 600,
                 "the main menu's Play with its caption")
shot("shop_main_menu")
print("main menu's Play read back")
game.press_until(shop_road.SHOP_MENU_PLAY, "shop: to the estate")
game.wait_for("Tutorial: step ")
# The welcome's skip panel slides down from the top, centred where the tutorial's settings put it;
# once its lower rim rests (y 61..63) the estate panel's "Look" and "Menu" buttons (x 165..265 and
# 275..375, y 12..48) are whole beside it: their fill shows at their right ends and nothing of the
# panel's rim lies on them.
skip_rim = (200, 170, 230)
skip_x = int(ET.parse(os.path.join(data, "Tutorial_Settings.xml")).getroot().find("skip_panel").get("x"))
welcome_path = game.shoot_until(lambda p: game.near(p, (skip_x, 62), skip_rim, 12), "the tutorial's skip panel at rest")
welcome = game.pixels.read_png(welcome_path)
if keep:
    shutil.copy(welcome_path, os.path.join(keep, "tutorial_welcome.png"))
for name, right in (("Look", 258), ("Menu", 368)):
    if not game.near(welcome, (right, 30), fill, 12):
        sys.exit("the %s button's right end is covered while the tutorial runs" % name)
covered = [(x, y) for y in range(8, 52) for x in range(160, 380) if game.near(welcome, (x, y), skip_rim, 12)]
if covered:
    sys.exit("the tutorial's skip panel lies on the Look or Menu button at %d,%d" % covered[0])
game.press_until(shop_road.ESTATE_PLAY, "shop: next level")

# --- The first level ----------------------------------------------------------------------------------
game.wait_for("ispy: level started")
game.wait_frames(60)
shot("level_start")
game.press_until(shop_road.LEVEL_START, "ispy: level begins")
game.wait_for("Tutorial: step TrainISpyHello1")
game.wait_frames(60)  # the interface panel has slid in
hints = shot("level_tutorial")
# The level prints the hint count at window x 769, 9 up from the bottom, in light figures: they read
# on the hint button's dark badge (tools/demo/make-interface-pictures), the glass left of it whole.
figure_box = (769, 574, 779, 587)
light = sum(1 for y in range(574, 587) for x in range(769, 779)
            if sum(hints[3][y][x * hints[2]:x * hints[2] + 3]) >= 600)
fill_round_figure = count_near(hints, figure_box, (200, 160, 90), 24)
if light < 8 or fill_round_figure or not game.near(hints, (752, 580), (60, 40, 20), 16):
    sys.exit("the hint count does not read on its badge beside the glass (%d light pixels, %d of the "
             "button's fill round them)" % (light, fill_round_figure))
button = ET.parse(os.path.join(data, "Statistics.xml")).getroot().find("Button").find("position")
stat_point = (400 + int(button.get("x")) + 10, 600 - (120 + int(button.get("y")) + 10))
# The button's fill left of its word (the button is 120 wide about its position).
stat_fill = (400 + int(button.get("x")) - 45, 600 - (120 + int(button.get("y"))))
stat_looks = [getattr(stat_pictures, name) for name in ("BUTTON", "BUTTON_ACTIVE", "BUTTON_PRESSED")]
ends_before = game.log.count("ISpy-level ends")
sheet_shots = []


def close_statistics():
    # The sheet's button is clicked only once it shows: before, the same spot is in the scene, and
    # clicks there are misses that block the mouse. The last screenshot shows the sheet.
    if game.log.count("ISpy-level ends") <= ends_before:
        return
    path, picture = game.shot()
    if any(game.near(picture, stat_fill, look, 30) for look in stat_looks):
        if keep:
            shutil.copy(path, os.path.join(keep, "statistics.png"))
        sheet_shots.append(picture)
        game.click("%d,%d" % stat_point)


serve_level(game.log.rsplit("ISpy-level started: ", 1)[1].split("<", 1)[0].strip(), close_statistics)

# --- The shop after the level: newspaper, tutorial, a purchase from the estate row ---------------------
newspaper = game.newspaper_after_level()
if keep:
    shutil.copy(newspaper, os.path.join(keep, "newspaper.png"))
# The paper's name in the page's colour on its dark masthead (window y 192..219 of the resting page).
name_letters = count_near(game.pixels.read_png(newspaper), (270, 196, 530, 216), (236, 228, 205), 40)
if name_letters < 300:
    sys.exit("the newspaper's masthead carries no name (%d light pixels)" % name_letters)
game.tutorial_after_first_level((lambda step: shot("tutorial_" + step)) if keep else None)
print("tutorial done")
x, y = hall.slot(0)
piece = (x + 15, 600 - (y + 24))
bought = hall.look_colour(0, 1)
before = shot("estate_before_purchase")
if game.near(before, piece, bought, 12):
    sys.exit("the furniture's bought look shows before the purchase")
variants = game.buy(0, 3, 0, shop.icon_picture(0, 0)[24][24][:3])
if keep:
    shutil.copy(variants, os.path.join(keep, "estate_variants.png"))
# The piece appears where the hall puts it, above the bottom panels, in the estate as it is.
game.shoot_until(lambda p: game.near(p, piece, bought, 12), "the bought furniture piece in view")
shot("estate_after_purchase")
print("purchase read back at %d,%d" % piece)

# --- The second level -----------------------------------------------------------------------------------
game.press_until(shop_road.ESTATE_PLAY, "shop: next level", 2, retry=6.0)
game.wait_for("ispy: level started", 2)
game.press_until(shop_road.LEVEL_START, "ispy: level begins", 2)
print("second level begun")
# The dialogue before the kitchen opens with the guest's window (bubble, then her portrait right of
# it): once it is whole, nothing dark like the telephone's handset (30, 30, 35) lies in the portrait.
game.shoot_until(lambda p: game.near(p, (470, 320), (252, 246, 222), 8), "the guest's window")
game.wait_frames(60)
guest = shot("second_level")
if not game.near(guest, (660, 390), (150, 40, 70), 12):
    sys.exit("the guest's portrait is not shown whole")
handset = count_near(guest, (628, 320, 654, 365), (30, 30, 35), 16)
if handset:
    sys.exit("a dark bar (%d pixels) lies across the guest's portrait" % handset)
PY
PLAYED=$?
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$PLAYED" -eq 0 ] || fail "the player stopped: $(tail -n 1 "$WORK/player.txt")"
cat "$WORK/player.txt"
check_log_order \
    "menu: new player Player 1" \
    "shop: main menu" \
    "shop: to the estate" \
    "shop: next level" \
    "ispy: level begins" \
    "ispy: level over" \
    "Tutorial: done after TrainAfterFirstLevel" \
    "Application shutdown!"
[ "$(grep -oF "ispy: level begins" "$LOG" | wc -l)" -eq 2 ] || fail "the second level did not begin"
ORDERS=$(grep -oE "Level bufet2: [0-9]+ objects, [0-9]+ orders" "$LOG" | grep -oE "[0-9]+ orders" | grep -oE "[0-9]+")
grep -qx "orders served: ${ORDERS:-none}" "$WORK/player.txt" ||
    fail "the level's ${ORDERS:-unknown number of} orders were not all served by their names"
# The purchase's jingle ("BuyJingleLow": 392, 490 and 588 Hz).
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 392,490,588 0.3 || fail "the sound output lacks the purchase's jingle"
# No error line (the log writes them in red) and no script error on a new player's road.
for text in "Color = Red" "LUA: Error" "Developer find" "Test key" "Mouse blocked"; do
    if grep -qF "$text" "$LOG" 2>/dev/null; then
        sed -e 's/<BR>/\n/g' "$LOG" | grep -F "$text" | sed -e 's/<[^>]*>//g' | head -n 5
        fail "log.htm has \"$text\""
    fi
done
[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
exit 0
