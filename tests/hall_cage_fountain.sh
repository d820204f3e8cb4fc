#!/bin/sh
# The demo hall (tools/demo/make-hall-data) with the bird cage and the fountain bought (look 1 each):
#  - a script puts the dog's bone down ("ToDog_GoEat"): it lies at (482, 310) in the screenshot;
#    then the dog eats it ("StartEatKost") while the butler throws the stick ("GoToPalka") to
#    (200, 208), between two rows of the purchases' places; after more than 4 s of game time the bone is gone and the stick lies at its target
#    (pixels read back);
#  - two clicks on the fountain's water (the first one lets the hall find it under the mouse) put
#    its splash "ClickOnWater" (2540 Hz) into the wave output;
#  - the log holds no error.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
record_sound_to_wave
# The cage (purchase 7) and the fountain (purchase 18) in their first looks.
open_hall_with_progress 00000001000000000010
# Without the dog: it would come for the bone and stop its eating when the stick flies.
sed -i '/type="Dog"/d' "$DATA/Hall_Purchases.xml"

HALL='GUI:getLayer("Hall"):getWidget("Hall")'
THROW='local m = Message("GoToPalka"); m:getVariables():setPoint("startPosPalka", IPoint(600, 150)); m:getVariables():setPoint("posPalka", IPoint(200, 208)); m:getVariables():setInt("yBound", 0); '"$HALL"':AcceptMessage(m)'
# Frame 60 makes the hall's butler the current one (the bone and the stick are drawn while he is
# shown) and puts the bone down; slow frames let its 0.04 s fade-in pass before the first screenshot
# (frame 65). Frame 66 starts the eating and throws the stick; 45 slow frames (each counts 0.1 s)
# give the 3 s of eating and the 3.7 s of the throw before the second screenshot (frame 115).
LUA="60:SelectHall(); $HALL:AcceptMessage(Message(\"ToDog_GoEat\"))|61:$SLOW_FRAME|62:$SLOW_FRAME"
LUA="$LUA|66:$HALL:AcceptMessage(Message(\"StartEatKost\")); $THROW"
frame=67
while [ "$frame" -le 111 ]; do
    LUA="$LUA|$frame:$SLOW_FRAME"
    frame=$((frame + 1))
done
export QD_TEST_LUA="$LUA"
export QD_SCREENSHOTS_AT="65:$WORK/bone.png;115:$WORK/after.png"
# The fountain's water: scene (410 + 15 + 35, 430 + 30 + 12) (its slot at (410, 430),
# tools/demo/make-hall-data), window (460, 128).
export QD_TEST_CLICKS_AT="120:460,128;126:460,128"
start_game
wait_for_files 300 "$WORK/bone.png" "$WORK/after.png" || fail "no screenshots of the bone and the stick"
wait_for_log_line "hall: OnClickHall Fountain_first" || fail "the clicks on the fountain did not reach OnClickHall"
# The splash lasts 0.5 s: let the recording take it.
wait_for_recorded_seconds 1.5 || fail "the game did not play on for 1.5 s"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order "Test script at frame 60" "Test script at frame 66" "Test click at 460,128"

# count.py PICTURE x0,y0,x1,y1 r,g,b: the pixels of the region (window pixels, origin top-left, x1
# and y1 excluded) within 12 of the colour in every channel.
cat >"$WORK/count.py" <<'PY'
import sys
sys.path.insert(0, sys.argv[4])
from check_pixels import read_png
width, height, channels, rows = read_png(sys.argv[1])
x0, y0, x1, y1 = (int(v) for v in sys.argv[2].split(","))
colour = [int(v) for v in sys.argv[3].split(",")]
print(sum(1 for y in range(y0, y1) for x in range(x0, x1)
          if all(abs(rows[y][x * channels + c] - colour[c]) <= 12 for c in range(3))))
PY
colours() {
    python3 - "$ROOT/tools/demo/make-hall-data" <<'PY'
import importlib.machinery, sys
hall = importlib.machinery.SourceFileLoader("hall", sys.argv[1]).load_module()
print("%d,%d,%d %d,%d,%d" % (hall.MEAT + hall.STICK))
PY
}
set -- $(colours)
MEAT=$1
STICK=$2
# The bone's middle (scene 482 + 12, 310 + 6) and the stick's where it lies (scene 200, 208).
BONE_BOX="488,281,500,287"
STICK_BOX="185,390,215,394"
count() {
    python3 "$WORK/count.py" "$1" "$2" "$3" "$ROOT/tests"
}
if [ -e "$WORK/bone.png" ] && [ -e "$WORK/after.png" ]; then
    BONE_BEFORE=$(count "$WORK/bone.png" "$BONE_BOX" "$MEAT")
    BONE_AFTER=$(count "$WORK/after.png" "$BONE_BOX" "$MEAT")
    STICK_BEFORE=$(count "$WORK/bone.png" "$STICK_BOX" "$STICK")
    STICK_AFTER=$(count "$WORK/after.png" "$STICK_BOX" "$STICK")
    echo "bone pixels $BONE_BEFORE then $BONE_AFTER, stick pixels $STICK_BEFORE then $STICK_AFTER"
    [ "$BONE_BEFORE" -ge 50 ] || fail "the bone does not lie at its place, opaque"
    [ "$BONE_AFTER" -eq 0 ] || fail "the bone is still there after it was eaten"
    [ "$STICK_BEFORE" -eq 0 ] || fail "the stick lies at its target before it was thrown"
    [ "$STICK_AFTER" -ge 90 ] || fail "the stick does not lie at its target"
fi
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 2540 0.3 || fail "the wave output lacks the fountain's splash"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
grep -qF "LUA: " "$LOG" 2>/dev/null && fail "log.htm has script errors"
[ "$FAILED" -eq 0 ] || fail_with_output
