#!/bin/sh
# The quests' items are seen on a furnished estate: with every purchase bought (the hall's and the
# garden's), each quest in turn is begun as the story begins it (BeginQuestN, one run each, the
# third in the garden), and the items it shows in its scene, its hidden ones shown at once by the
# script function, are read back on screen in the colours tools/demo/make-quest-data gave them, at
# their places: none lies under a purchase or under the quest's panels.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

cat >>"$DATA/start.lua" <<'LUA'
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Furnisher")
gameInfo:setActivePlayer("Furnisher")
gameInfo:SetGardenProgress("11111111111111111111")
gameInfo:ShowHint("TrainQuestHint")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
ShopSend("SetShopMode")
function questTestShow(names)
    for _, name in ipairs(names) do
        QuestItemSetVisible(QuestArgs{name = name, visible = true, now = true})
    end
end
LUA
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"

# Begins quest $1 with its hidden items $2 (a Lua list) shown, and reads its scene items back.
quest_items_seen() {
    : >"$QD_TEST_CLICK_FEED"
    rm -f "$WORK"/road*.png
    rm -rf "$XDG_DATA_HOME/Quorvel Entertainment"
    export QD_TEST_LUA="30:Begin$1()|60:questTestShow($2)"
    start_game
    drive_game 300 <<PY
quests = shop_road.load_tool(root, "make-quest-data")
game.wait_for("$1Start")
game.wait_frames(120)  # the quest's panels in, the hidden items' begin effects over
path, picture = game.shot()
shutil.copy(path, os.path.join(work, "$1.png"))
# Every item with a place whose scene is the quest's (scene items, collection parts, hidden ones
# shown), but not the items inside an area, which show only in its close-up.
import xml.etree.ElementTree as ET
root_element = ET.parse(os.path.join(work, "gamedata", "GameQuests.xml")).getroot()
quest = next(q for q in root_element.iter("quest") if q.get("name") == "$1")
inside = {s.get("name") for i in quest.iter("item") if i.get("type") == "area" for s in i.iter("subitem")}
scene = "Garden" if "$1" == "Quest3" else "Hall"
missing = []
for item in list(quest.iter("item")) + list(quest.iter("subitem")):
    name = item.get("name")
    if item.get("x") is None or name in inside or item.get("scene", "Hall") != scene:
        continue
    texture = os.path.splitext(os.path.basename(item.get("texture")))[0]
    colour = quests.PICTURES[texture][2]
    point = (int(float(item.get("x"))), 600 - int(float(item.get("y"))))
    if game.near(picture, point, colour, 12):
        print("seen: %s at %s" % (name, point))
    else:
        missing.append("%s at %s (%s)" % (name, point, colour))
if missing:
    sys.exit("$1: not seen: " + ", ".join(missing))
PY
    DROVE=$?
    stop_game
    cp "$WORK/player.txt" "$WORK/$1.txt"
    [ -n "${QD_KEEP_SHOTS:-}" ] && cp "$WORK/$1.png" "$QD_KEEP_SHOTS/" 2>/dev/null
    [ "$STATUS" -eq 0 ] || fail "$1: exit status $STATUS"
    [ "$DROVE" -eq 0 ] || fail "$(tail -n 1 "$WORK/$1.txt")"
}

quest_items_seen Quest1 '{"Candle"}'
quest_items_seen Quest2 '{"Rose"}'
quest_items_seen Quest3 '{"HungBirdHouse"}'
quest_items_seen Quest4 '{"Fire"}'
[ "$FAILED" -eq 0 ] || fail_with_output
echo "PASS"
