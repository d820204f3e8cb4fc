#!/bin/sh
# The quest hint's lesson on a new player's first quest, by mouse and without "DevMode": idle for 15 s
# of the quest, the player is offered the lesson; its arrow points at the quest's hint button (the
# right quest panel, bottom right: the estate's help button is away during a quest), which shows the
# hint button's face with its word, every item of
# the quest's hall stays in sight beside its window, and a click on the chest both opens the chest
# and puts the lesson away (it stood over the chest until the quest ended).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

cat >>"$DATA/start.lua" <<'LUA'
gameInfo:setBool("DevMode", false)
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Learner")
gameInfo:setActivePlayer("Learner")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
ShopSend("SetShopMode")
LUA
export QD_TEST_LUA="30:BeginQuest1()"
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"
start_game
drive_game 400 <<'PY'
import xml.etree.ElementTree as ET
quests = shop_road.load_tool(root, "make-quest-data")
game.wait_for("Quest1Start")
game.wait_for("Tutorial: step TrainQuestHint shown")
game.wait_frames(120)  # the window and its arrow in
path, picture = game.shot()
# The arrow's tip rests on the right quest panel (745, 90), its body rising to the right of it.
if not game.arrow_shows(picture, (715, 405, 800, 515)):
    sys.exit("no arrow over the quest's hint button")
print("the arrow points at the hint button")
# The panel says what it is: the charged hint button's face (make-shop-catalogue's hint_panel) in the
# buttons' green, lettered in their light ink.
shop = shop_road.load_tool(root, "make-shop-catalogue")
face = shop.BUTTON_LOOKS[0][1]
if not all(game.near(picture, point, face, 12) for point in ((670, 535), (670, 556), (774, 544))):
    sys.exit("the hint button's face is not on the right quest panel")
ink = sum(game.near(picture, (x, y), shop.CAPTION_INK, 40) for y in range(528, 562) for x in range(690, 770))
if ink < 40:
    sys.exit("the hint button's face is not lettered (%d pixels of ink)" % ink)
print("the hint button says so")
# Every item the hall shows at the quest's start is seen in its colour at its place.
quest = next(q for q in ET.parse(os.path.join(work, "gamedata", "GameQuests.xml")).getroot().iter("quest")
             if q.get("name") == "Quest1")
inside = {s.get("name") for i in quest.iter("item") if i.get("type") == "area" for s in i.iter("subitem")}
covered = []
for item in list(quest.iter("item")) + list(quest.iter("subitem")):
    name = item.get("name")
    if item.get("x") is None or name in inside or item.get("scene", "Hall") != "Hall" or item.get("visible") == "false":
        continue
    colour = quests.PICTURES[os.path.splitext(os.path.basename(item.get("texture")))[0]][2]
    point = (int(float(item.get("x"))), 600 - int(float(item.get("y"))))
    # The centre or a point beside it (the tap's drops fall in front of its middle).
    if not any(game.near(picture, (point[0] + dx, point[1] + dy), colour, 12) for dx, dy in
               ((0, 0), (-4, -4), (4, -4), (-4, 4), (4, 4))):
        covered.append("%s at %s" % (name, point))
if covered:
    sys.exit("under the lesson: " + ", ".join(covered))
print("every item in sight")
# The chest's click reaches the quest and puts the lesson away.
game.click("230,180")
game.wait_for("Quest1ItemMouseDown Chest")
game.wait_for("Tutorial: done after TrainQuestHint")
print("the chest opened and the lesson went")
PY
DROVE=$?
[ -n "${QD_KEEP_SHOTS:-}" ] && cp "$WORK"/road*.png "$QD_KEEP_SHOTS/" 2>/dev/null
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$DROVE" -eq 0 ] || fail "the player stopped: $(tail -n 1 "$WORK/player.txt")"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "an ERROR line: $(grep -F ERROR "$LOG" | head -n 1)"
[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
echo "PASS"
