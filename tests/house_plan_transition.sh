#!/bin/sh
# The next level entered through the house plan, in the real game: a player in the hall whose next
# level is "Kitchen" presses the "Play" button of the shop's right panel (the panels set in by
# "SetShopMode"). "HouseCrossFade" shows the plan: among the
# screenshots taken while it runs one shows the blue plan and the Kitchen's wooden name board (pixels
# read back); at the end the plan is gone and the level is on screen at full size. The level's end
# then returns to the shop over the hall.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

cat >>"$DATA/start.lua" <<'LUA'
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Walker")
gameInfo:setActivePlayer("Walker")
gameInfo:SetGardenProgress("00000000000000000000")
gameInfo:setLocalString("LevelName", "Kitchen")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
ShopSend("SetShopMode")
LUA

# The estate's "Play" (ShopPanelRight in at (640, 0), the button at (80, 75) in it, y up) at frame
# 5; screenshots every 2 frames: a frame counts at most 0.1 s of game time, and the zoom shows the
# plan with a grown board for about 0.4 s; the level's end at frame 240.
SHOTS=""
frame=8
while [ "$frame" -le 200 ]; do
    SHOTS="$SHOTS${SHOTS:+;}$frame:$WORK/shot_$frame.png"
    frame=$((frame + 2))
done
export QD_SCREENSHOTS_AT="$SHOTS"
export QD_TEST_CLICKS_AT="5:720,525"
LEVEL='GUI:getLayer("ISpyField"):getWidget("ISpyField")'
export QD_TEST_LUA="240:ISpyLevelOver($LEVEL); WriteLog(\"hall under the shop: \" .. tostring(Screen:isLayerOnScreen(\"Hall\")) .. \" \" .. tostring(Screen:isLayerOnScreen(\"Shop\")))"
start_game
wait_for_log_line "hall under the shop: " || fail "the level's end did not come"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order "shop: next level" "transitions: HouseCrossFade started" "ispy: level started: " \
    "hall under the shop: true true"
grep -q "HouseFade: " "$LOG" && fail "the house plan reported its settings"
grep -qF "LUA: " "$LOG" 2>/dev/null && fail "a script failed"

# The first screenshot of the zoom (the plan's blue still there, the board's wood grown to more than
# 1.5 times its area at the opening), then the last one: counts of sampled pixels of the two colours.
RESULT=$(python3 - "$ROOT/tests/check_pixels.py" "$WORK" <<'PY'
import glob, importlib.machinery, os, re, sys
pixels = importlib.machinery.SourceFileLoader("pixels", sys.argv[1]).load_module()
def counts(path):
    width, height, channels, rows = pixels.read_png(path)
    plan = board = 0
    for y in range(0, height, 3):
        row = rows[y]
        for x in range(0, width, 3):
            r, g, b = row[x * channels], row[x * channels + 1], row[x * channels + 2]
            if abs(r - 40) <= 6 and abs(g - 62) <= 6 and abs(b - 96) <= 6:
                plan += 1
            elif abs(r - 140) <= 6 and abs(g - 90) <= 6 and abs(b - 40) <= 6:
                board += 1
    return plan, board
shots = sorted(glob.glob(os.path.join(sys.argv[2], "shot_*.png")), key=lambda p: int(re.findall(r"\d+", os.path.basename(p))[0]))
found = "none"
for shot in shots:
    plan, board = counts(shot)
    if plan > 300 and board > 600:
        found = os.path.basename(shot)
        break
print("plan_and_board=" + found)
plan, board = counts(shots[-1]) if shots else (-1, -1)
print("last=%d,%d,%d" % (len(shots), plan, board))
PY
)
echo "$RESULT"
echo "$RESULT" | grep -q "plan_and_board=none" && fail "no screenshot shows the zoom into the plan with the room's board"
echo "$RESULT" | grep -q "^last=97,0,0$" || fail "the plan did not leave the level at full size: $RESULT"

[ "$FAILED" -eq 0 ] || fail_with_output
