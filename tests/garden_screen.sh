#!/bin/sh
# The garden in the real game, on the demo garden (tools/demo/make-garden-data):
#  - a player whose stored garden digits have bought the lawn (look 2), the kennel (1) and the swing
#    (3) opens the garden with the "Garden" button of the shop's right panel (the panels set in by
#    "SetShopMode") over the hall and sees those looks, the unbought cage as its plot marked out for it
#    (its board in the middle, the lawn showing through round it: no box standing there) (pixels
#    read back);
#  - opened by the scripts alone, a click on the kennel reaches "OnClickGarden" with its name, and
#    "StartSalute" puts the rockets' launch tones in the wave output and changes the picture;
#  - "/screensaver_garden" shows the same garden from the saved game.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
PROGRESS=20010000000003
cp "$DATA/start.lua" "$WORK/start.lua"

# Pixels (origin top-left) of each look in the screenshot $1, with the colour the tool gave it. The
# screensaver fills a 1024 x 768 display: the 800 x 600 game area is scaled to the picture's size.
looks() {
    python3 - "$ROOT/tools/demo/make-garden-data" "$1" <<'PY'
import importlib.machinery, struct, sys
garden = importlib.machinery.SourceFileLoader("garden", sys.argv[1]).load_module()
with open(sys.argv[2], "rb") as f:
    width, height = struct.unpack(">II", f.read(24)[16:24])
def at(x, y):
    return f"{int(x * width / 800)},{int((600 - y) * height / 600)}"
def centre(index, variant, label):
    x, y = garden.slot(index)
    r, g, b = garden.garden_colour(index, variant)
    print(f"{at(x + 50, y + 40)}={r},{g},{b}:{label}")
centre(3, 1, "kennel_look_1")
centre(13, 3, "swing_look_3")
centre(1, 0, "cage_plot_board")
r, g, b = garden.garden_colour(0, 2)
print(f"{at(400, 150)}={r},{g},{b}:lawn_look_2")
x, y = garden.slot(1)
print(f"{at(x + 15, y + 62)}={r},{g},{b}:lawn_inside_the_cage_plot")
PY
}
check_looks() {
    # shellcheck disable=SC2046
    python3 "$ROOT/tests/check_pixels.py" "$1" $(looks "$1") || fail "$2: the stored looks are not on screen"
}

# 1: the hall under the shop; the switch opens the garden.
cat >>"$DATA/start.lua" <<LUA
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Tester")
gameInfo:setActivePlayer("Tester")
gameInfo:setLocalString("GardenGardenProgress", "$PROGRESS")
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
ShopSend("SetShopMode")
LUA
# The "Garden" button: ShopPanelRight in at (640, 0), the button at (80, 30) in it (y up).
export QD_TEST_CLICK="720,570"
export QD_SCREENSHOT="$WORK/garden.png"
start_game
wait_for_files 120 "$QD_SCREENSHOT" || fail "no screenshot of the garden"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order "Test click at 720,570" "garden: open $PROGRESS" "shop: to the garden"
[ -e "$QD_SCREENSHOT" ] && check_looks "$QD_SCREENSHOT" "switch"
[ "$FAILED" -eq 0 ] || fail_with_output

# 2: two clicks on the kennel (the first moves the mouse onto it, the garden finds it under the
# mouse when it draws, so the second names it); then the fireworks, over slow frames so that
# rockets are in the air at the screenshot.
rm -f "$LOG"
cp "$WORK/start.lua" "$DATA/start.lua"
cat >>"$DATA/start.lua" <<LUA
gameInfo:AddNewPlayer("Salute")
gameInfo:setActivePlayer("Salute")
gameInfo:setLocalString("GardenGardenProgress", "$PROGRESS")
OpenGarden()
LUA
record_sound_to_wave
# Twelve slow frames (0.12 s each) after the start: some five rockets, each bursting for about a
# second, are in the air at the second screenshot.
SLOW="20:StartSalute()"
for frame in $(seq 21 32); do SLOW="$SLOW|$frame:$SLOW_FRAME"; done
export QD_TEST_LUA="$SLOW"
export QD_SCREENSHOTS_AT="15:$WORK/before.png;33:$WORK/salute.png"
# The kennel's middle (its slot, tools/demo/make-garden-data), in window pixels.
KENNEL=$(python3 - "$ROOT/tools/demo/make-garden-data" <<'PY'
import importlib.machinery, sys
garden = importlib.machinery.SourceFileLoader("garden", sys.argv[1]).load_module()
x, y = garden.slot(3)
print("%d,%d" % (x + 50, 600 - (y + 60)))
PY
)
export QD_TEST_CLICK="$KENNEL;$KENNEL"
unset QD_SCREENSHOT
start_game
wait_for_files 240 "$WORK/before.png" "$WORK/salute.png" || fail "no screenshots of the fireworks"
wait_for_log_line "garden: salute" || fail "StartSalute did not run"
wait_for_log_line "garden: OnClickGarden Kennel1" || fail "the click on the kennel did not reach OnClickGarden"
wait_for_recorded_seconds 3 || fail "the game did not play on for 3 s"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
if [ -e "$WORK/salute.png" ]; then
    python3 "$ROOT/tests/region_changed.py" "$WORK/before.png" "$WORK/salute.png" 0,0,800,600 garden ||
        fail "the fireworks did not change the garden"
fi
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 698.5,830.6,932.3 0.2 || fail "the wave output lacks the launch tones"
[ "$FAILED" -eq 0 ] || fail_with_output
unset QD_TEST_LUA QD_SCREENSHOTS_AT QD_TEST_CLICK QD_TEST_SOUND_WAVE

# 3: the screensaver shows the garden of the saved game (the player "Salute" is the active one).
rm -f "$LOG"
export QD_SCREENSHOT="$WORK/screensaver.png"
cd "$DATA" || exit 1
"$GAME" /screensaver_garden >"$WORK/output.txt" 2>&1 &
PID=$!
wait_for_files 120 "$QD_SCREENSHOT" || fail "no screenshot of the screensaver"
stop_game
[ "$STATUS" -eq 0 ] || fail "screensaver exit status $STATUS"
check_log_order "Screensaver start: garden" "garden: open $PROGRESS"
if [ -e "$QD_SCREENSHOT" ]; then check_looks "$QD_SCREENSHOT" "screensaver"; else fail "no screenshot of the screensaver"; fi
[ "$FAILED" -eq 0 ] || fail_with_output
