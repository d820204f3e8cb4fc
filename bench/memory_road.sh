#!/bin/sh
# Memory over a player's road, on the test clock (a whole-program run, not a test): the loading
# screen and the first menu, the shop's main menu, the estate (the hall under the shop), three
# levels (each served by the developer's "+", the estate between them; the quests that the story
# starts after the second and the third are played by mouse), the garden, the hall, a fourth level
# (a screen visited again) and the estate again. After each screen has settled (two
# seconds of game time) it prints the resident memory and the game's own split of it (the click
# feed's "memory" line, src/Demo/MemoryReport.h): device textures (on a software GL driver, Mesa's
# llvmpipe here, their pixels live in the process), picture copies and hit masks kept beside them,
# sounds, Lua, and the heap malloc holds freed. Then the peak, the cost of the second visits
# (level 4 against level 1, the last estate against the one before it) and the load times: from the
# moment the game took the click that leaves a screen to the log line of the next screen (a level's
# includes the house plan's fade), in wall time, beside the floor of the same run (the time a
# click takes to reach the game, a frame or two). Each later estate is also given as a ratio to the
# estate's first visit (the memory floor of the run), and the atlas's pages as the run held them.
# Last, the atlas filled and emptied: a layer of every small picture under data/ is pushed over the
# estate (the atlas's pages grow past one), removed, and the garden visited again; memory and the
# device's texture bytes there against the same screens before ("Picture atlas: a page ..." lines
# give the pages held).
#   bench/memory_road.sh GAME [KEEP_DIR]    e.g. bench/memory_road.sh build/bin/quillmere
# With QD_MEMORY_TEXTURES=1 the log (kept in KEEP_DIR) lists every texture on the device after each
# screen ("Texture on device:"), its size and who keeps it.
# Use the player's build (scripts/build-game, GCC, RelWithDebInfo), not a sanitized one: a
# sanitizer's allocator keeps freed memory in quarantine.
set -u
GAME=$(realpath "$1")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tests/game_test_lib.sh"
# Every frame reaches the screen, as a player's do (the tests draw every eighth).
export QD_TEST_DRAW_EVERY=1
printf '\ngameInfo:setBool("DevMode", true)\n' >>"$DATA/start.lua"
# The atlas filled and emptied: a layer of every small picture under data/ (each at most 256 pixels
# a side, the pictures the atlas takes), in a resource group of its own, pushed over the estate and
# removed when the road orders it through a file (a script thread polls it; the game's scripts get
# the whole Lua library). Together they take more than one 2,048-pixel page.
python3 - "$DATA" <<'PY'
import os, struct, sys
data = sys.argv[1]
pictures = []
for folder, _, files in sorted(os.walk(data)):
    for name in sorted(files):
        path = os.path.join(folder, name)
        if not name.lower().endswith(".png"):
            continue
        with open(path, "rb") as f:
            head = f.read(24)
        if head[:8] != b"\x89PNG\r\n\x1a\n":
            continue
        width, height = struct.unpack(">II", head[16:24])
        if width <= 256 and height <= 256:
            pictures.append(os.path.relpath(path, data))
with open(os.path.join(data, "resources", "atlas_fill.xml"), "w") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n<Resources>\n  <Textures group="AtlasFill" basePath="">\n')
    for number, path in enumerate(pictures):
        f.write('    <texture id="AtlasFill%d" path="%s"/>\n' % (number, path))
    f.write('  </Textures>\n</Resources>\n')
with open(os.path.join(data, "layers", "atlas_fill.xml"), "w") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n<Layers>\n  <Layer name="AtlasFill">\n'
            '    <Resource>\n      <group>AtlasFill</group>\n    </Resource>\n    <Controls>\n')
    for number in range(len(pictures)):
        f.write('      <Panel name="AtlasFill%d"><position x="%d" y="%d"/><texture name="AtlasFill%d"/></Panel>\n'
                % (number, number * 37 % 700, number * 53 % 500, number))
    f.write('    </Controls>\n  </Layer>\n</Layers>\n')
print("atlas fill: %d pictures" % len(pictures))
PY
cat >>"$DATA/start.lua" <<LUA

SpawnLuaThread(function()
    local order = "$WORK/atlas_fill_order"
    while true do
        local file = io.open(order, "r")
        if file then
            local what = file:read("*l")
            file:close()
            os.remove(order)
            if what == "fill" then
                LoadResource("resources/atlas_fill.xml")
                GUI:LoadLayers("layers/atlas_fill.xml")
                Screen:pushLayer("AtlasFill")
                WriteLog("atlas fill: pushed")
            elseif what == "empty" then
                Screen:RemoveLayer("AtlasFill")
                WriteLog("atlas fill: removed")
            end
        end
        coroutine.yield()
    end
end)
LUA
serve_level_by_keys

start_game
python3 - "$ROOT" "$LOG" "$QD_TEST_CLICK_FEED" "$PID" "$WORK" <<'PY'
import os, re, sys, time
import xml.etree.ElementTree as ET
root, log_path, feed_path, pid, work = sys.argv[1:6]
sys.path.insert(0, os.path.join(root, "tests"))
import shop_road

game = shop_road.Game(root, log_path, feed_path, work, int(pid), 3000)
GARDEN_OR_HALL = "720,570"
rows = []
loads = []


def settle_and_measure(name):
    """Two seconds of game time on the screen, then the game's memory line."""
    game.wait_frames(120)
    before = game.log.count("Memory: ")
    game.feed("memory " + name)
    if os.environ.get("QD_MEMORY_TEXTURES"):
        game.feed("textures")
    game.wait_for("Memory: ", before + 1)
    line = game.log.rsplit("Memory: ", 1)[1].split("<", 1)[0].split("\n", 1)[0]
    resident = int(re.search(r"resident (\d+) KiB", line).group(1))
    rows.append((name, resident, line))
    print("%-28s %7.1f MiB   %s" % (name, resident / 1024.0, line))
    sys.stdout.flush()


def timed(name, point, answer, count=1, retry=4.0):
    """Clicks point (again after retry seconds of game time) until answer is in the log count
    times; the load time runs from the moment the game took the last click to the answer."""
    last = None
    clicks_seen = game.log.count("Test click at")
    taken_at = time.time()
    while game.log.count(answer) < count:
        game.check_running(answer)
        if game.taken() and (last is None or game.frame() - last > retry * shop_road.FRAMES_PER_SECOND):
            game.click(point)
            last = game.frame()
        time.sleep(0.005)
        game.poll()
        now_seen = game.log.count("Test click at")
        if now_seen > clicks_seen:
            clicks_seen = now_seen
            taken_at = time.time()
    loads.append((name, time.time() - taken_at))


def click_floor():
    """The wall time a click takes to reach the game."""
    game.wait_taken()
    start = time.time()
    game.click("400,598")
    while not game.taken():
        game.check_running("a click")
        time.sleep(0.005)
        game.poll()
    return time.time() - start


def serve_level(number):
    game.press_until(shop_road.LEVEL_START, "ispy: level begins", number)
    settle_and_measure("level %d %s" % (number, level_names[-1]))
    game.feed("keys until ISpy-level ends")
    seats = game.money_spots()
    turn = 0
    while game.log.count("ispy: level over") < number:
        game.check_running("level %d's end" % number)
        if game.taken():
            game.click(seats[turn % 3])
            turn += 1
        time.sleep(0.1)
        game.poll()


def back_in_estate(number):
    """After a level: the shop returns (the story's newspaper and letters wait on the estate)."""
    game.wait_for("shop: back from the level", number)


level_names = []
QUEST_ITEMS = {}
for quest_element in ET.parse(os.path.join(work, "gamedata", "GameQuests.xml")).getroot().iter("quest"):
    for item in quest_element.iter():
        if item.get("name") and item.get("x") is not None:
            QUEST_ITEMS[(quest_element.get("name"), item.get("name"))] = (int(float(item.get("x"))), int(float(item.get("y"))))
quests = shop_road.load_tool(root, "make-quest-data")
BUTLER, DOG = (417, 304), (520, 232)


def play_story_quest(quest):
    """The quest that the story after a level starts, played by mouse to its reward (the steps of
    tests/whole_game_player.py)."""
    at = lambda name: QUEST_ITEMS[(quest, name)]
    game.wait_for("Shop: QuestMode", int(quest[-1]))
    game.wait_frames(60)
    game.wait_for("Velmer waits in the quest", int(quest[-1]))
    if quest == "Quest1":
        game.quest_take(quest, "Wrench", *at("Wrench"))
        game.quest_use(quests, "Wrench", *at("Door"), "Quest1ItemActivate Door,Wrench")
        game.quest_take(quest, "Patch", *at("Patch"))
        game.quest_use(quests, "Patch", *at("Pipe"), "Quest1ItemActivate Pipe,Patch")
        game.wait_frames(60)
        game.quest_click(*at("Tap"))
        game.wait_for("Quest1ItemEnd Tap")
        game.quest_take(quest, "Vase", *at("Vase"))
        game.quest_use(quests, "Vase", *BUTLER, "Quest1VelmerUseItem Vase")
        game.quest_click(*at("Chest"))
        game.wait_for("Quest1ItemMouseDown Chest")
        game.wait_frames(60)
        game.quest_take(quest, "Ring", *at("Ring"))
        game.quest_take(quest, "Coin", *at("Coin"))
        game.quest_use(quests, "Coin", *DOG, "Quest1DogUseItem Coin")
    else:
        game.quest_take(quest, "Scissors", *at("Scissors"))
        game.quest_use(quests, "Scissors", *at("RoseBush"), "Quest2ItemActivate RoseBush,Scissors")
        game.wait_frames(60)
        game.quest_take(quest, "Rose", *at("Rose"))
        game.quest_take(quest, "Ribbon", *at("Ribbon"))
        game.quest_merge(quests, "Ribbon", "Rose", "Quest2ItemMerge")
        game.wait_for("Quest2ItemUserGet Bouquet")
        game.wait_frames(60)
        game.quest_use(quests, "Bouquet", *BUTLER, "Quest2VelmerUseItem Bouquet")
    game.wait_for("quest reward " + quest)
    game.wait_frames(120)


def enter_level(number):
    timed("estate to level %d" % number, shop_road.ESTATE_PLAY, "ISpy-level started: ", number)
    level_names.append(game.log.rsplit("ISpy-level started: ", 1)[1].split("<", 1)[0].strip())


game.wait_for("First frame drawn")
floors = []
game.press_until("400,590", "loading: handler got StartCross")
game.wait_for("menu: handler got Layer Init")
settle_and_measure("menu")
floors.append(click_floor())
timed("menu to shop menu", shop_road.MENU_PLAY, "shop: main menu")
settle_and_measure("shop main menu")
timed("shop menu to estate", shop_road.SHOP_MENU_PLAY, "shop: to the estate")
settle_and_measure("estate")
# The welcome tutorial ends on the estate's "Play".
enter_level(1)
serve_level(1)
back_in_estate(1)
game.newspaper_after_level()
game.tutorial_after_first_level()
settle_and_measure("estate after level 1")
for number in (2, 3):
    floors.append(click_floor())
    enter_level(number)
    serve_level(number)
    back_in_estate(number)
    # Five seconds of the estate: what the story brings after a level comes in meanwhile (after
    # the second, third and fourth levels, the movie that starts a quest).
    game.wait_frames(300)
    settle_and_measure("estate after level %d" % number)
    play_story_quest("Quest%d" % (number - 1))
floors.append(click_floor())
timed("estate to garden", GARDEN_OR_HALL, "shop: to the garden")
settle_and_measure("garden")
timed("garden to hall", GARDEN_OR_HALL, "shop: to the hall")
settle_and_measure("hall")
enter_level(4)
serve_level(4)
back_in_estate(4)
game.wait_frames(300)
settle_and_measure("estate after level 4")


def atlas_order(what, answer):
    with open(os.path.join(work, "atlas_fill_order"), "w") as f:
        f.write(what + "\n")
    game.wait_for(answer)


def pages_held():
    held = re.findall(r"Picture atlas: a page \w+, (\d+) held", game.log)
    return int(held[-1]) if held else 1


# The atlas filled and emptied: every small picture of the game at once over the estate (a second
# page and more), then the layer removed, then the garden again (a screen change).
atlas_order("fill", "atlas fill: pushed")
settle_and_measure("estate with the atlas filled")
pages_filled = pages_held()
atlas_order("empty", "atlas fill: removed")
settle_and_measure("estate after the atlas emptied")
pages_emptied = pages_held()
timed("estate to garden again", GARDEN_OR_HALL, "shop: to the garden", 2)
settle_and_measure("garden again")

by_name = dict((name, resident) for name, resident, _ in rows)
peak = max(rows, key=lambda row: row[1])
print()
print("peak: %.1f MiB at %s" % (peak[1] / 1024.0, peak[0]))
level1 = [r for r in rows if r[0].startswith("level 1 ")][0]
level4 = [r for r in rows if r[0].startswith("level 4 ")][0]
print("second visit of a level (%s, after %s): %+.1f MiB" % (level4[0], level1[0], (level4[1] - level1[1]) / 1024.0))
print("second visit of the estate (after level 4, after level 3): %+.1f MiB" %
      ((by_name["estate after level 4"] - by_name["estate after level 3"]) / 1024.0))
# The floor: the estate's first visit, before any level. Every later estate is measured against it:
# a ratio of 1.00 is memory back at its level after the levels between.
estate_floor = by_name["estate"]
print("floor: the estate's first visit, %.1f MiB; the estate again over it:" % (estate_floor / 1024.0))
for name, resident, _ in rows:
    if name.startswith("estate after"):
        print("  %-24s %7.1f MiB  ratio %.3f" % (name, resident / 1024.0, resident / float(estate_floor)))
print("peak over the floor: %.3f" % (peak[1] / float(estate_floor)))
# The atlas's pages (16 MiB each) are in the device's own count with the render targets: the most
# the road held, and what the last screen holds.
atlas = [(name, int(re.search(r"atlas and targets (\d+) KiB", line).group(1))) for name, _, line in rows]
most = max(atlas, key=lambda row: row[1])
print("atlas pages and targets: at most %d KiB (%s), at the end %d KiB" % (most[1], most[0], atlas[-1][1]))
pages_made = game.log.count("Picture atlas: a page made")
pages_deleted = game.log.count("Picture atlas: a page deleted")
print("atlas filled: %d pages held with every small picture over the estate, %d after they left "
      "(pages made in the run %d, deleted %d)" % (pages_filled, pages_emptied, pages_made, pages_deleted))
device = dict((name, int(re.search(r"device textures (\d+) KiB", line).group(1))) for name, _, line in rows)
for name, before in (("estate with the atlas filled", "estate after level 4"),
                     ("estate after the atlas emptied", "estate after level 4"),
                     ("garden again", "garden")):
    print("  %-32s resident %7.1f MiB (%.3f of %s, %.3f of the floor), device textures %7.1f MiB (%.3f of %s)" %
          (name, by_name[name] / 1024.0, by_name[name] / float(by_name[before]), before,
           by_name[name] / float(estate_floor), device[name] / 1024.0, device[name] / float(device[before]), before))
floor = sorted(floors)[len(floors) // 2]
print("load times (wall, from the leaving click taken to the next screen's log line; floor: a click reaching the game, median %.3f s):" % floor)
for name, seconds in loads:
    print("  %-24s %6.2f s  (%.0f x floor)" % (name, seconds, seconds / floor if floor > 0 else 0))
PY
DROVE=$?
stop_game
[ -n "${2:-}" ] && cp "$LOG" "$2/memory_road_log.htm"
exit "$DROVE"
