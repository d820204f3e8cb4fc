#!/bin/sh
# The hall's rain and a wall growing in, in the real game on the demo hall (tools/demo/make-hall-data):
#  - with "DevMode", the key z starts a rain: some seconds later the room's wall is darker than its
#    own colour (pixels read back, left of the windows' lightning), and the wave output holds the
#    rain's loop (2349 Hz) and a roll of thunder (1175, 1397 or 1568 Hz);
#  - bought, the wall (purchase 9, look 1) grows in from the left: before, its slot shows the old
#    look; while it grows, its left side shows the new look and its right side not yet (read below
#    the sparks that run along the wall).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
cp "$DATA/start.lua" "$WORK/start.lua"
# The butler wanders the room and could stand in front of the pixels read: this hall has none.
sed -i '/type="littlePeople"/d' "$DATA/Hall_Purchases.xml"

# Idle clicks high on the wall, left of the windows, where nothing lies: they only delay the first
# screenshot (taken 7 frames after the last click).
IDLE=100,40

# 1: rain by the developer key.
cat >>"$DATA/start.lua" <<'LUA'
GUI:LoadLayers("layers/hall.xml")
gameInfo:setBool("DevMode", true)
gameInfo:AddNewPlayer("Rainy")
gameInfo:setActivePlayer("Rainy")
gameInfo:SetGardenProgress("00000000000000000000")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
LUA
record_sound_to_wave
export QD_TEST_KEYS="12:=z"
export QD_TEST_CLICK="$IDLE$(repeat_click "$IDLE" 119)"
export QD_SCREENSHOT="$WORK/rain.png"
start_game
wait_for_log_line "Test key =z" || fail "the key z was not sent"
wait_for_files 240 "$QD_SCREENSHOT" || fail "no screenshot of the rain"
# Thunder comes once the rain is strong (2.5 s) and its first flash window has passed (2 to 7 s):
# the key came some 6 s of game time before the screenshot, 10 s more is ample.
wait_for_recorded_seconds 10 || fail "the game did not play on for 10 s"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
if [ -e "$QD_SCREENSHOT" ]; then
    python3 - "$ROOT/tests" "$ROOT/tools/demo/make-hall-data" "$QD_SCREENSHOT" <<'PY' || fail "the rain did not darken the room"
import importlib.machinery, sys
sys.path.insert(0, sys.argv[1])
import check_pixels
hall = importlib.machinery.SourceFileLoader("hall", sys.argv[2]).load_module()
width, height, channels, rows = check_pixels.read_png(sys.argv[3])
r, g, b = rows[40][100 * channels:100 * channels + 3]
wall = hall.WALL
print(f"wall high up: {r},{g},{b} (its own colour {wall})")
# Blue-black over the wall: red and green fall clearly.
sys.exit(0 if r <= wall[0] - 10 and g <= wall[1] - 10 else 1)
PY
fi
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 2349.3 0.3 || fail "the wave output lacks the rain"
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 1174.7,1396.9,1568.0 0.2 || fail "the wave output lacks the thunder"
[ "$FAILED" -eq 0 ] || fail_with_output

# 2: the wall bought (frame 60) grows in from the left over 4 s of game time. Frames come at the
# machine's pace, so screenshots every 8 frames from the purchase on are searched for one moment
# where the left side shows the new look and the right side not yet; the one at frame 30 shows the
# slot before.
rm -f "$LOG"
cp "$WORK/start.lua" "$DATA/start.lua"
cat >>"$DATA/start.lua" <<'LUA'
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Builder")
gameInfo:setActivePlayer("Builder")
gameInfo:SetGardenProgress("00000000000000000000")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
LUA
unset QD_TEST_KEYS QD_TEST_SOUND_WAVE QD_TEST_CLICK QD_SCREENSHOT QD_SCREENSHOT2
HALL='GUI:getLayer("Hall"):getWidget("Hall")'
export QD_TEST_LUA="60:$HALL:AcceptMessage(Message(\"SetActivePurchase\", \"9\")); $HALL:AcceptMessage(Message(\"Buy\", \"0\"))"
SHOTS="30:$WORK/before.png"
LAST_SHOT="$WORK/before.png"
for frame in $(seq 64 8 280); do
    SHOTS="$SHOTS;$frame:$WORK/growing$frame.png"
    LAST_SHOT="$WORK/growing$frame.png"
done
export QD_SCREENSHOTS_AT="$SHOTS"
start_game
wait_for_files 300 "$WORK/before.png" "$LAST_SHOT" || fail "no screenshots of the wall"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
wall_pixels() {
    python3 - "$ROOT/tools/demo/make-hall-data" "$1" <<'PY'
import importlib.machinery, sys
hall = importlib.machinery.SourceFileLoader("hall", sys.argv[1]).load_module()
x, y = hall.slot(9)
old = hall.look_colour(9, 0)
new = hall.look_colour(9, 1)
if sys.argv[2] == "before":
    print(f"{x + 50},{600 - (y + 40)}=%d,%d,%d:old_wall" % old)
else:
    # Low in the box: the wall's sparks run along its middle (y + 40) and fly up to some 28 units
    # from there, over the colours read here.
    print(f"{x + 4},{600 - (y + 8)}=%d,%d,%d:wall_left_grown" % new)
    # Not yet revealed there: the room behind the slot (its floor, below 300).
    room = hall.WALL if y + 8 >= 300 else hall.FLOOR
    print(f"{x + 95},{600 - (y + 8)}=%d,%d,%d:wall_right_not_yet" % room)
PY
}
# shellcheck disable=SC2046
[ -e "$WORK/before.png" ] && { python3 "$ROOT/tests/check_pixels.py" "$WORK/before.png" $(wall_pixels before) ||
    fail "before buying, the slot does not show the old wall"; }
GROWING=""
for shot in "$WORK"/growing*.png; do
    # shellcheck disable=SC2046
    python3 "$ROOT/tests/check_pixels.py" "$shot" $(wall_pixels growing) >/dev/null && GROWING=$shot && break
done
if [ -n "$GROWING" ]; then
    echo "half grown in $(basename "$GROWING")"
else
    # shellcheck disable=SC2046
    python3 "$ROOT/tests/check_pixels.py" "$LAST_SHOT" $(wall_pixels growing)
    fail "no screenshot shows the bought wall growing in from the left"
fi
[ "$FAILED" -eq 0 ] || fail_with_output
exit 0
