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

# Bright pixels (each channel at least $3) in the window region $2 (x0,y0,x1,y1) of the screenshot $1.
bright() {
    python3 - "$ROOT/tests" "$1" "$2" "$3" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from check_pixels import read_png
png = read_png(sys.argv[2])
x0, y0, x1, y1 = (int(v) for v in sys.argv[3].split(","))
floor = int(sys.argv[4])
step = png[2]
print(sum(1 for y in range(y0, y1) for x in range(x0, x1)
          if min(png[3][y][x * step:x * step + 3]) >= floor))
PY
}
# The most bright pixels of the region over the screenshots named by the frames $3 ($1 the prefix).
most_bright() {
    best=0
    for frame in $3; do
        [ -e "$1$frame.png" ] || continue
        count=$(bright "$1$frame.png" "$2" "$4")
        [ "$count" -gt "$best" ] && best=$count
    done
    echo "$best"
}

# The pond's water from (25, 27) to (125, 103); the drag runs through its middle at y = 65 (window
# 535), from the lawn on its right over the water and back. The fountain's water from (545, 34) to
# (635, 54); the crumb, thrown to the right from (400, 177), lands near (465..485, 105..155).
POND_REGION=20,490,130,580
FOUNTAIN_REGION=545,540,636,570
FOOD_REGION=440,430,510,510
DRAG="25:140,535"
for x in $(seq 130 -3 50) $(seq 53 3 110); do DRAG="$DRAG;$x,535"; done

cat >>"$DATA/start.lua" <<LUA
gameInfo:AddNewPlayer("Water")
gameInfo:setActivePlayer("Water")
gameInfo:setLocalString("GardenGardenProgress", "20011000000000")
OpenGarden()
function ThrowSwanFood()
    local m = Message("AddSwanFood", "")
    local v = m:getVariables()
    v:setPoint("pos", IPoint(400, 177))
    v:setInt("arrow", 7)
    v:setFloat("timeScale", 1)
    GUI:getLayer("Garden"):getWidget("Garden"):AcceptMessage(m)
    GardenLog("swan food thrown")
end
LUA
record_sound_to_wave
SHOTS="20:$WORK/pond20.png"
DRAG_SHOTS="60 66 72 78 84 90"
for frame in $DRAG_SHOTS; do SHOTS="$SHOTS;$frame:$WORK/pond$frame.png"; done
SPLASH_SHOTS="101 103 105 108 111 115"
for frame in $SPLASH_SHOTS; do SHOTS="$SHOTS;$frame:$WORK/fountain$frame.png"; done
SHOTS="$SHOTS;99:$WORK/fountain99.png"
FOOD_SHOTS=$(seq 140 15 500)
for frame in $FOOD_SHOTS; do SHOTS="$SHOTS;$frame:$WORK/food$frame.png"; done
SHOTS="$SHOTS;130:$WORK/food130.png"
export QD_SCREENSHOTS_AT="$SHOTS"
export QD_TEST_DRAG="$DRAG"
# A move off the pond ends the trail; then the clicks on the fountain's and the pond's water.
export QD_TEST_MOVES="95:400,300"
export QD_TEST_CLICKS_AT="100:590,556;118:75,535"
export QD_TEST_LUA="120:ThrowSwanFood()"
start_game
wait_for_files 300 "$WORK/food500.png" || fail "no screenshots of the water"
wait_for_log_line "garden: swan food thrown" || fail "the swan food was not thrown"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The ripples: pale pixels over the pond during the drag, none before it.
before=$(bright "$WORK/pond20.png" "$POND_REGION" 200)
during=$(most_bright "$WORK/pond" "$POND_REGION" "$DRAG_SHOTS" 200)
echo "pond: $before pale pixels before the drag, $during during it"
[ "$before" -lt 5 ] && [ "$during" -ge 20 ] || fail "the drag over the pond left no ripples"
# The fountain's splash: near-white drops over its water after the click.
before=$(bright "$WORK/fountain99.png" "$FOUNTAIN_REGION" 240)
after=$(most_bright "$WORK/fountain" "$FOUNTAIN_REGION" "$SPLASH_SHOTS" 240)
echo "fountain: $before near-white pixels before the click, $after after it"
[ "$after" -ge $((before + 10)) ] || fail "the click on the fountain's water showed no splash"
# The pond's click: its tone.
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 2540 0.2 || fail "the wave output lacks the pond's ClickOnWater tone"
# The crumb: seen on the lawn after the throw, gone at the end.
before=$(bright "$WORK/food130.png" "$FOOD_REGION" 200)
seen=$(most_bright "$WORK/food" "$FOOD_REGION" "$FOOD_SHOTS" 200)
last=$(bright "$WORK/food500.png" "$FOOD_REGION" 200)
echo "swan food: $before pale pixels before the throw, up to $seen after it, $last at the end"
[ "$before" -lt 5 ] && [ "$seen" -ge 20 ] || fail "the swan food was not seen"
[ "$last" -lt 5 ] || fail "the swan food did not go after sinking"
[ "$FAILED" -eq 0 ] || fail_with_output
exit 0
