#!/bin/sh
# The customers on the desk in the real game, in test mode: a level of three objects of "bufet2"
# (cup, plate, pear; the plate and the pear over 300 units from the cup), one ordered by each of
# three customers.
#  - once they sit, each seat shows its face (the skin beside the panel) and its order bubble;
#  - "TermoHint" sent to the level screen switches their thermometers on; with the mouse on the cup
#    the cup's customer shows flames, the two others, whose objects are far, ice;
#  - the customer counter ("Customers: 0 of 3") keeps a clear band below its letters before the top
#    card, and the cards' prices, four digits here (the level's base pay raised in the copy), stay
#    on the desk strip left of the scene, clear of the hearts;
#  - the objects' names, of two words ("orange triangle", "yellow diamond", "golf ball"), show
#    under their card's hearts and price, inside the card: a name of two lines ran up over the price.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_ispy_test_mode
# Prices of four digits: 8000 to 9300 with the demo's hearts and the price's spread of 15 %.
sed -i 's|p:setInt("Money_Base", 100)|p:setInt("Money_Base", 8000)|' "$DATA/scripts/ispy.lua"
grep -qF 'p:setInt("Money_Base", 8000)' "$DATA/scripts/ispy.lua" || fail "the script copy has no base pay to raise"
cat >"$DATA/Levels.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<Levels><LevelMap><level id="three" path="levels/three.xml" count="3"/></LevelMap></Levels>
XML
cat >"$DATA/levels/three.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<level>
  <Resources>
    <texture2D id="room" path="levels\bufet2\room.png"/>
    <texture2D id="cup" path="levels\bufet2\cup.png"/>
    <texture2D id="plate" path="levels\bufet2\plate.png"/>
    <texture2D id="pear" path="levels\bufet2\pear.png"/>
  </Resources>
  <objects>
    <picture textureId="cup" x="24" y="40" objectId="cup"><text0 value="Tasse"/><text1 value="orange triangle"/></picture>
    <picture textureId="plate" x="440" y="300" objectId="plate"><text0 value="Teller"/><text1 value="yellow diamond"/></picture>
    <picture textureId="pear" x="560" y="40" objectId="pear"><text0 value="Birne"/><text1 value="golf ball"/></picture>
    <picture textureId="room" x="0" y="0" objectId="room"/>
  </objects>
</level>
XML

LEVEL='GUI:getLayer("ISpyField"):getWidget("ISpyField")'
# Slow frames (each lasts longer than the longest frame the game counts, 0.1 s) until frame 29: the
# three customers sit by the second screenshot (frame 30). The mouse comes to rest on the cup at
# frame 35, the thermometers go on at frame 40 and the screenshot is taken after five more slow
# frames (0.5 s for the gauges to turn). Only slow frames pass while the thermometers are on: a
# gauge eases toward its target, and frames of the machine's own speed there made the figure
# depend on the load.
TERMO="$WORK/termo.png"
chunks="40:$LEVEL:AcceptMessage(Message(\"TermoHint\"))"
for frame in $(seq 2 29) $(seq 41 45); do chunks="$chunks|$frame:$SLOW_FRAME"; done
export QD_TEST_LUA="$chunks"
export QD_TEST_MOVES="35:205,519"
export QD_SCREENSHOT2="$WORK/seated.png" QD_SCREENSHOTS_AT="46:$TERMO"
start_game
wait_for_files 240 "$TERMO" "$QD_SCREENSHOT2" || fail "no screenshots were written"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order "ISpy-level started: three" "Level three: 4 objects, 3 orders" "Screenshot saved: $QD_SCREENSHOT2" \
    "Test move to 205,519" "Test script at frame 40" "Screenshot saved: $TERMO" "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

# Window pixels of each seat (top to bottom): the face left of the panel, the order bubble on it and
# the thermometer's gauge over the bubble. The two demo faces differ in skin; the panel behind them
# is close to both, hence the narrow tolerance.
SKIN1=240,200,160
SKIN2=200,151,111
BUBBLE=60,70,100
FLAME=245,160,55
ICE=141,196,240
region() { # seat, x0, y0 from the seat's top, x1, y1 from the seat's top
    # The seats of ISpySettings.xml stand at y 266, 162 and 58 (y up); a seat's top is 110 above.
    top=$((224 + 104 * $1))
    echo "$2,$(($3 + top)),$4,$(($5 + top))"
}
flames=0
ices=0
if [ -e "$TERMO" ] && [ -e "$QD_SCREENSHOT2" ]; then
    for seat in 0 1 2; do
        FACE=$(region $seat 5 40 45 105)
        { python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" "$FACE=$SKIN1~6:face at seat $seat" ||
            python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" "$FACE=$SKIN2~6:face at seat $seat"; } ||
            fail "no face at seat $seat"
        python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" "$(region $seat 50 2 150 78)=$BUBBLE:bubble at seat $seat" ||
            FAILED=1
        GAUGE=$(region $seat 45 0 160 80)
        python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" "$GAUGE=$FLAME:flames before" >/dev/null &&
            fail "seat $seat showed flames before the thermometer"
        python3 "$ROOT/tests/check_pixels.py" "$TERMO" "$GAUGE=$FLAME:flames at seat $seat" && flames=$((flames + 1))
        python3 "$ROOT/tests/check_pixels.py" "$TERMO" "$GAUGE=$ICE:ice at seat $seat" && ices=$((ices + 1))
    done
fi
# The desk strip (x 0..156) of the seated screenshot read back: the counter's letters are the first
# white rows from y 195 down; the three rows below them hold nothing of a card (its rim or bubble).
# Each card's price (white, in the heart row) lies inside its bubble (the cards end at x 151, the
# scene starts at 157), right of its last heart with a column between them; its object's name
# (white) lies below that row, apart from the price and inside the card.
if [ -e "$QD_SCREENSHOT2" ]; then
    python3 - "$ROOT/tests" "$QD_SCREENSHOT2" <<'PY' || FAILED=1
import sys
sys.path.insert(0, sys.argv[1])
import check_pixels
width, height, channels, rows = check_pixels.read_png(sys.argv[2])
def pixel(x, y):
    return tuple(rows[y][x * channels:x * channels + 3])
def near(p, colour, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(p, colour))
WHITE, RIM, BUBBLE, HEART = (255, 255, 255), (200, 190, 150), (60, 70, 100), (220, 30, 50)
def white(x, y):
    return near(pixel(x, y), WHITE, 40)
def card(x, y):
    return near(pixel(x, y), RIM, 12) or near(pixel(x, y), BUBBLE, 12)
errors = []
lettered = [y for y in range(195, 300) if any(white(x, y) for x in range(5, 150))]
if not lettered:
    sys.exit("no customer counter in the desk strip")
bottom = lettered[0]
while bottom + 1 in lettered:
    bottom += 1
ink = sum(white(x, y) for y in range(lettered[0], bottom + 1) for x in range(5, 150))
print("customer counter: rows %d..%d, %d white pixels" % (lettered[0], bottom, ink))
if ink < 100:
    errors.append("the customer counter shows only %d white pixels" % ink)
touching = [(x, y) for y in range(bottom + 1, bottom + 4) for x in range(0, 157) if card(x, y)]
if touching:
    errors.append("a card touches the customer counter at %d,%d" % touching[0])
# Each card: its hearts' row (heart pixels), then the white pixels of that row band.
hearts = [y for y in range(bottom + 1, 540) if any(near(pixel(x, y), HEART, 25) for x in range(40, 157))]
bands = []
for y in hearts:
    if bands and y <= bands[-1][1] + 1:
        bands[-1][1] = y
    else:
        bands.append([y, y])
for top, low in bands:
    reds = [x for y in range(top, low + 1) for x in range(40, 157) if near(pixel(x, y), HEART, 25)]
    whites = [x for y in range(top, low + 3) for x in range(max(reds) + 1, 157) if white(x, y)]
    print("card at rows %d..%d: hearts to x %d, price x %s" %
          (top, low, max(reds), "%d..%d" % (min(whites), max(whites)) if whites else "none"))
    if not whites:
        errors.append("no price right of the hearts at rows %d..%d" % (top, low))
    elif max(whites) > 151:
        errors.append("the price at rows %d..%d reaches x %d, past its card" % (top, low, max(whites)))
    elif min(whites) < max(reds) + 2:
        errors.append("the price touches the hearts at rows %d..%d" % (top, low))
    # The price's white rows end 5 below the hearts; a name run into them made one block with them.
    block = low
    while any(white(x, block + 1) for x in range(30, 152)):
        block += 1
    if block > low + 7:
        errors.append("the name runs into the price at rows %d..%d (white down to row %d)" % (top, low, block))
    if [top, low] == bands[-1]:
        continue   # the lowest card: the test mode's own lines (level, memory) cover its lower half
    name = [(x, y) for y in range(block + 1, low + 46) for x in range(30, 157) if white(x, y)]
    print("card at rows %d..%d: name x %s" % (top, low, "%d..%d" % (min(x for x, _ in name), max(x for x, _ in name))
                                                  if name else "none"))
    if len(name) < 30:
        errors.append("no name below the price at rows %d..%d" % (top, low))
    elif max(x for x, _ in name) > 151:
        errors.append("the name below rows %d..%d reaches x %d, past its card" % (top, low, max(x for x, _ in name)))
if len(bands) != 3:
    errors.append("%d cards with hearts, not 3" % len(bands))
for error in errors:
    print(error)
sys.exit(1 if errors else 0)
PY
fi
# The cup's customer (its seat drawn by lot) burns, the two others freeze.
[ "$flames" -eq 1 ] && [ "$ices" -eq 2 ] || fail "flames at $flames seats and ice at $ices, not 1 and 2"
[ "$FAILED" -eq 0 ] || fail_with_output
