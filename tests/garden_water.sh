#!/bin/sh
# The garden's water in the real game, on the demo garden (tools/demo/make-garden-data), in one run
# with the fountain bought:
#  - a drag with the left button held over the pond leaves a trail of pale ripples along its path
#    (none there before it);
#  - a click on the fountain's water shows its "ClickOnWater" splash (near-white drops over the
#    water; the fountain plays no sound) and a click on the pond's water plays the "ClickOnWater"
#    tone (2540 Hz in the wave output);
#  - "AddSwanFood" from a script throws a crumb that is seen on the lawn and gone after it sank.
# Scene points (origin bottom-left) are window pixels (x, 600 - y).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

# For each "label=screenshot=x0,y0,x1,y1=floor" argument: "label count", the count of the pixels of
# the window region whose three channels all reach the floor (0 for a missing screenshot).
bright() {
    python3 - "$ROOT/tests" "$@" <<'PY'
import os, sys
sys.path.insert(0, sys.argv[1])
from check_pixels import read_png
for item in sys.argv[2:]:
    label, path, region, floor = item.split("=")
    count = 0
    if os.path.exists(path):
        png = read_png(path)
        x0, y0, x1, y1 = (int(v) for v in region.split(","))
        step = png[2]
        count = sum(1 for y in range(y0, y1) for x in range(x0, x1)
                    if min(png[3][y][x * step:x * step + 3]) >= int(floor))
    print(label, count)
PY
}
# The largest count of the labels that match the pattern $1 (from their start) in $COUNTS.
most() {
    echo "$COUNTS" | awk -v p="$1" '$1 ~ ("^" p) && $2 > m {m = $2} END {print m + 0}'
}

# The pond's water from (25, 27) to (125, 103); the drag runs through its middle at y = 65 (window
# 535), from the lawn on its right over the water and back. The fountain's water from (545, 129) to
# (635, 149) (its slot, tools/demo/make-hall-data); the crumb, thrown to the right from (400, 100), lands
# near (465..485, 28..78), on the lawn below the slots' first row (a slot's box would hide it).
POND_REGION=20,490,130,580
FOUNTAIN_REGION=545,445,636,475
FOOD_REGION=440,515,510,580
DRAG="25:140,535"
for x in $(seq 130 -3 50) $(seq 53 3 110); do DRAG="$DRAG;$x,535"; done

cat >>"$DATA/start.lua" <<LUA
gameInfo:AddNewPlayer("Water")
gameInfo:setActivePlayer("Water")
gameInfo:setLocalString("GardenGardenProgress", "20011000000000")
OpenGarden()
SelectGarden()
-- The butler's day would walk him anywhere in the garden, over the water clicked below too: here
-- he only waits where he stands.
function Velmer_Garden_Logic() WaitAndSay("Velmer", 5, "") end
function ThrowSwanFood()
    local m = Message("AddSwanFood", "")
    local v = m:getVariables()
    v:setPoint("pos", IPoint(400, 100))
    v:setInt("arrow", 7)
    v:setFloat("timeScale", 4)
    GUI:getLayer("Garden"):getWidget("Garden"):AcceptMessage(m)
    GardenLog("swan food thrown")
end
LUA
record_sound_to_wave
PONDS="66 72 78 84"
SPLASHES="101 103 105 108"
FOODS="135 140 145"
SHOTS="20:$WORK/start.png;99:$WORK/fountain99.png;200:$WORK/food200.png"
for frame in $PONDS; do SHOTS="$SHOTS;$frame:$WORK/pond$frame.png"; done
for frame in $SPLASHES; do SHOTS="$SHOTS;$frame:$WORK/fountain$frame.png"; done
for frame in $FOODS; do SHOTS="$SHOTS;$frame:$WORK/food$frame.png"; done
export QD_SCREENSHOTS_AT="$SHOTS"
export QD_TEST_DRAG="$DRAG"
# A move off the pond ends the trail; the pointer goes to the fountain's water, is clicked there at
# frame 100, then goes to the pond's water and is clicked there at frame 118.
MOVES="95:400,300"
for _ in $(seq 96 115); do MOVES="$MOVES;590,461"; done
export QD_TEST_MOVES="$MOVES;75,535"
export QD_TEST_CLICKS_AT="100:590,461;118:75,535"
# The crumb is thrown at frame 120; from then on frames last at least 0.12 s (0.1 s of game time
# each), so that it has landed by frame 135 and sunk (within 7 s) by frame 200 however fast the
# machine is.
LUA="120:ThrowSwanFood()"
for frame in $(seq 121 200); do LUA="$LUA|$frame:$SLOW_FRAME"; done
export QD_TEST_LUA="$LUA"
start_game
wait_for_files 300 "$WORK/food200.png" || fail "no screenshots of the water"
wait_for_log_line "garden: swan food thrown" || fail "the swan food was not thrown"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

set -- "pondbefore=$WORK/start.png=$POND_REGION=200" "fountainbefore=$WORK/fountain99.png=$FOUNTAIN_REGION=240" \
    "foodbefore=$WORK/start.png=$FOOD_REGION=140" "foodend=$WORK/food200.png=$FOOD_REGION=140"
for frame in $PONDS; do set -- "$@" "pond$frame=$WORK/pond$frame.png=$POND_REGION=200"; done
for frame in $SPLASHES; do set -- "$@" "fountain$frame=$WORK/fountain$frame.png=$FOUNTAIN_REGION=240"; done
for frame in $FOODS; do set -- "$@" "food$frame=$WORK/food$frame.png=$FOOD_REGION=140"; done
COUNTS=$(bright "$@")
echo "$COUNTS"
# The ripples: pale pixels over the pond during the drag, none before it.
[ "$(most pondbefore)" -lt 5 ] && [ "$(most pond[0-9])" -ge 20 ] || fail "the drag over the pond left no ripples"
# The fountain's splash: near-white drops over its water after the click.
[ "$(most fountain[0-9])" -ge $(($(most fountainbefore) + 10)) ] || fail "the click on the fountain's water showed no splash"
# The pond's click: its tone.
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 2540 0.2 || fail "the wave output lacks the pond's ClickOnWater tone"
# The crumb: seen on the lawn after the throw, gone at the end.
[ "$(most foodbefore)" -lt 5 ] && [ "$(most food[0-9])" -ge 12 ] || fail "the swan food was not seen"
[ "$(most foodend)" -lt 5 ] || fail "the swan food did not go after sinking"
[ "$FAILED" -eq 0 ] || fail_with_output
exit 0
