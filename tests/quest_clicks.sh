#!/bin/sh
# The first quest played by mouse in the real game, with "DevMode", over the hall with the shop in
# quest mode (the story's "BeginQuest1" from a test chunk):
#  - the hint button, pressed at full charge, sends a sparkle from the button towards the wrench:
#    two frames of its flight differ along its path, where two frames before it did not;
#  - clicks take the wrench and the vase: they land in the quest panel's first two slots (pixels
#    read back) and the script hears "Quest1ItemUserGet";
#  - a click on the chest opens it and the script adds a third text line below the two it started
#    with, on the panel (pixels read back); the ring and the coin taken from it close it for good;
#  - the wrench, held from its slot, used on the door: the door's done sparkle shows below it and,
#    its time over, the log shows "Quest1ItemActivate Door,Wrench".
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

# The shop is drawn over the layer's stand-in strip.
sed -i -e '/<Shop name="Shop"\/>/d' -e 's|</Controls>|  <Shop name="Shop"/>\n    </Controls>|' "$DATA/layers/shop.xml"
cat >>"$DATA/start.lua" <<'LUA'
gameInfo:setBool("DevMode", true)
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Quester")
gameInfo:setActivePlayer("Quester")
-- The tutorial's offer of the hint button would cover the scene in a long run.
gameInfo:ShowHint("TrainQuestHint")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
LUA
# Clicks and screenshots count window pixels from the top; the game's y counts from the bottom.
# The hint at a known frame (the mouse first moves onto the button, as a player's does), its flight
# shot at frames known to fall inside its one second (a frame lasts 0.01 s to 0.1 s), and two calm
# frames before it.
export QD_TEST_LUA="30:BeginQuest1()"
export QD_TEST_MOVES="96:720,540"
export QD_TEST_CLICKS_AT="100:720,540"
export QD_SCREENSHOTS_AT="88:$WORK/calm1.png;94:$WORK/calm2.png;103:$WORK/fly1.png;109:$WORK/fly2.png"
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"
start_game
python3 - "$ROOT" "$LOG" "$QD_TEST_CLICK_FEED" "$PID" "$WORK" >"$WORK/player.txt" 2>&1 <<'PY'
import os, sys, time
root, log_path, feed_path, pid, work = sys.argv[1:6]
sys.path.insert(0, os.path.join(root, "tests"))
import shop_road
from region_changed import region_pixels
game = shop_road.Game(root, log_path, feed_path, work, int(pid), 400)
quests = shop_road.load_tool(root, "make-quest-data")


def changed(first, second, region, at_least=1):
    return sum(1 for a, b in region_pixels(first, second, region)
               if any(abs(p - q) > 8 for p, q in zip(a, b))) >= at_least


def wait_file(path):
    while not os.path.exists(path):
        game.check_running(path)
        time.sleep(0.1)
    time.sleep(0.3)


def colour(name):
    return quests.PICTURES[name][2]


def at(x, y):
    """The window pixel of the game's point (x, y)."""
    return x, 600 - y


def click(x, y):
    game.click("%d,%d" % at(x, y))


# 1. The sparkle's path runs from the button (745, 20) up to the wrench (150, 180); the region holds
# its first part, below the butler and the developer's readings and right of the text lines.
game.wait_for("Quest1Start")
for name in ("calm1", "calm2", "fly1", "fly2"):
    wait_file(os.path.join(work, name + ".png"))
shot = lambda name: os.path.join(work, name + ".png")
path_region = "250,500,790,595"
if changed(shot("calm1"), shot("calm2"), path_region):
    sys.exit("the hint's path changes without a hint: the check would prove nothing")
if not changed(shot("fly1"), shot("fly2"), path_region, 10):
    sys.exit("no sparkle moved along the hint's path")
print("the sparkle flew")

# 2. The wrench and the vase taken by clicks land in the first two slots.
click(150, 180)
game.wait_for("Quest1ItemUserGet Wrench")
click(560, 170)
game.wait_for("Quest1ItemUserGet Vase")
game.shoot_until(lambda p: game.near(p, at(210, 45), colour("Wrench"), 12) and game.near(p, at(290, 45), colour("Vase"), 12),
                 "the wrench and the vase in the panel's slots")
print("both items in the panel")

# 3. The chest's text line appears below the two lines the quest started with (their tops at y 100
# and 82, its own at 64: window rows 536 to 554).
before, _ = game.shot()
click(230, 420)
game.wait_for("Quest1ItemMouseDown Chest")
game.shoot_until(lambda p: changed(before, os.path.join(work, "road%d.png" % game.shots), "20,536,150,556", 10),
                 "the chest's text line")
print("the text line appeared")
click(370, 290)
game.wait_for("Quest1ItemUserGet Ring")
click(430, 300)
game.wait_for("Quest1ItemUserGet Coin")

# 4. The wrench, held from its slot, used on the door's lowest part: the use's own burst at the
# mouse stays below the region round the door's top where the done sparkle (30 above the door's
# middle) bursts; the candle shown after it lies to the right.
game.wait_taken()
# A second of game time for the items just taken to settle in the panel (a wall-clock wait gave a
# loaded machine only a few frames).
game.wait_frames(60)
path, picture = game.shot()
slots = [x for x in (210, 290, 370, 450) if game.near(picture, at(x, 45), colour("Wrench"), 12)]
if not slots:
    sys.exit("the wrench is not in the panel")
click(slots[0], 45)
game.wait_taken()
# The wrench rises from its slot into the hand over half a second of game time.
game.wait_frames(30)
before, _ = game.shot()
click(330, 310)
game.wait_for("Quest1AtOnceItemActivate Door,Wrench")
game.shoot_until(lambda p: changed(before, os.path.join(work, "road%d.png" % game.shots), "300,205,360,252", 5),
                 "the door's done sparkle")
print("the done sparkle shows")
game.wait_for("Quest1ItemActivate Door,Wrench")
PY
DROVE=$?
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$DROVE" -eq 0 ] || fail "the player stopped: $(tail -n 1 "$WORK/player.txt")"
check_log_order "Quest1Start" "Test click at 720,540" "Quest1ItemUserGet Wrench" "Quest1ItemUserGet Vase" \
    "Quest1ItemMouseDown Chest" "Quest1ItemUserGet Coin" "Quest1AtOnceItemActivate Door,Wrench" "Quest1ItemActivate Door,Wrench"
# (A new player's "SetPermanentItems" is not the quests' script.)
grep -F "LUA: Error in call " "$LOG" 2>/dev/null | grep -qv "SetPermanentItems" && fail "a quest script failed"
[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
