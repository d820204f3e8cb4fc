#!/bin/sh
# The hall in the real game, on the demo hall (tools/demo/make-hall-data):
#  - a player whose saved progress has bought the fireplace (look 2), the kennel (3), the rug (2),
#    the clock (1) and the drums (the piano's look 3) sees those looks in their slots (the piano
#    stays in its slot beside the drums), the unbought TV in its old look and the old armchair at
#    (256, 291) (pixels read back); two clicks on the rug log "ClickOnObject" with the
#    purchase and "OnClickHall" with the object's name; the digits are in the saved game after exit;
#  - started again, the hall restores the same looks from the saved game and keeps the digits;
#  - "/screensaver_hall" shows the hall, and a fast move of the mouse ends it.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
PROGRESS=02030020000100000300
cp "$DATA/start.lua" "$WORK/start.lua"

# Pixels (origin top-left) of each look in the screenshot $1, with the colour the tool gave it. The
# screensaver fills a 1024 x 768 display: the 800 x 600 game area is scaled to the picture's size.
looks() {
    python3 - "$ROOT/tools/demo/make-hall-data" "$1" <<'PY'
import importlib.machinery, struct, sys
hall = importlib.machinery.SourceFileLoader("hall", sys.argv[1]).load_module()
with open(sys.argv[2], "rb") as f:
    width, height = struct.unpack(">II", f.read(24)[16:24])
def at(x, y):
    return f"{int(x * width / 800)},{int((600 - y) * height / 600)}"
def centre(kind, variant, label, dx=50, dy=40):
    x, y = hall.slot(kind)
    r, g, b = hall.look_colour(kind, variant)
    print(f"{at(x + dx, y + dy)}={r},{g},{b}:{label}")
centre(1, 2, "fireplace_look_2")
centre(3, 3, "kennel_look_3")
centre(6, 2, "rug_look_2")
# The clock's dial and pendulum cover its box's middle: read low on its left.
centre(11, 1, "clock_look_1", 12, 12)
centre(5, 0, "old_TV")
centre(17, 3, "piano_beside_the_drums")
print(at(291, 321) + "=%d,%d,%d:old_armchair" % hall.CHAIR)
PY
}
check_looks() {
    # shellcheck disable=SC2046
    python3 "$ROOT/tests/check_pixels.py" "$1" $(looks "$1") || fail "$2: the saved looks are not on screen"
}

# 1: the saved purchases of a new player, a click on the rug.
cat >>"$DATA/start.lua" <<LUA
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Tester")
gameInfo:setActivePlayer("Tester")
gameInfo:SetGardenProgress("$PROGRESS")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
LUA
# The first click moves the mouse onto the rug; the hall finds it under the mouse when it draws,
# so the second click names it.
export QD_TEST_CLICK="200,340;200,340"
export QD_SCREENSHOT="$WORK/bought.png"
start_game
wait_for_files 120 "$QD_SCREENSHOT" || fail "no screenshot of the hall"
wait_for_log_line "hall: OnClickHall Kover_second" || fail "the click on the rug did not reach OnClickHall"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order "hall: ClickOnObject Kover 2 Kover_second" "hall: OnClickHall Kover_second"
[ -e "$QD_SCREENSHOT" ] && check_looks "$QD_SCREENSHOT" "first run"
grep -qF "$PROGRESS" "$SAVED" || fail "the saved game does not hold the progress $PROGRESS"
[ "$FAILED" -eq 0 ] || fail_with_output

# 2: the next start restores the hall from the saved game and saves the same digits again.
restart_with_hall
[ -e "$QD_SCREENSHOT" ] && check_looks "$QD_SCREENSHOT" "second run"
grep -qF "$PROGRESS" "$SAVED" || fail "the progress did not survive the second run"
[ "$FAILED" -eq 0 ] || fail_with_output

# 3: the screensaver shows the hall and ends on a fast move (100 units or more in a frame of at most 0.1 s).
rm -f "$LOG"
export QD_SCREENSHOT="$WORK/screensaver.png" QD_TEST_MOVES="14:100,300;500,300;100,300;500,300"
cd "$DATA" || exit 1
# The game ends itself here (CloseApplication). In sanitizer builds the leak scan after that exit
# has crashed inside LeakSanitizer's own tracer ("Tracer caught signal 11"), turning a clean exit
# into status 1; this run leaves the leak scan out (the other runs keep it).
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$GAME" /screensaver_hall >"$WORK/output.txt" 2>&1 &
PID=$!
wait_for_log_line "hall: screensaver ends" || fail "the fast move did not end the screensaver"
wait_for_log_line "Application shutdown!" || fail "the screensaver did not close"
wait "$PID"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "screensaver exit status $STATUS"
check_log_order "Screensaver start: hall" "Test move to 500,300" "Hall Mouse Move" "hall: screensaver ends"
if [ -e "$QD_SCREENSHOT" ]; then check_looks "$QD_SCREENSHOT" "screensaver"; else fail "no screenshot of the screensaver"; fi
[ "$FAILED" -eq 0 ] || fail_with_output
