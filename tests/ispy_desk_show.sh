#!/bin/sh
# The customers on the desk in the real game, in test mode: a level of three objects of "bufet2"
# (cup, plate, pear; the plate and the pear over 300 units from the cup), one ordered by each of
# three customers.
#  - once they sit, each seat shows its face (the skin beside the panel) and its order bubble;
#  - "TermoHint" sent to the level screen switches their thermometers on; with the mouse on the cup
#    the cup's customer shows flames, the two others, whose objects are far, ice.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_ispy_test_mode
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
    <picture textureId="cup" x="24" y="40" objectId="cup"><text0 value="Tasse"/><text1 value="cup"/></picture>
    <picture textureId="plate" x="440" y="300" objectId="plate"><text0 value="Teller"/><text1 value="plate"/></picture>
    <picture textureId="pear" x="560" y="40" objectId="pear"><text0 value="Birne"/><text1 value="pear"/></picture>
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
    # The seats of ISpySettings.xml stand at y 272, 168 and 64 (y up); a seat's top is 110 above.
    top=$((218 + 104 * $1))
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
# The cup's customer (its seat drawn by lot) burns, the two others freeze.
[ "$flames" -eq 1 ] && [ "$ices" -eq 2 ] || fail "flames at $flames seats and ice at $ices, not 1 and 2"
[ "$FAILED" -eq 0 ] || fail_with_output
