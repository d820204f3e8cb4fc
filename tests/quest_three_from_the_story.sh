#!/bin/sh
# The third quest reached by playing, on a fresh user folder without "DevMode", by mouse alone (only
# the game clock runs faster, QD_TEST_TIME_FACTOR):
#  - before the start, the player "Carpenter" is made with six levels, the first two quests and the
#    first eight purchases behind him; nothing is sent to the game after the start;
#  - his seventh level ("bufet2") is served by mouse as tests/quest_from_the_story.sh serves the fifth;
#  - back in the shop, the story after the seventh level plays its movie "Quest3Start" and, at its
#    end, the shop brings the garden under it and the scripts begin the quest "Quest3" there;
#  - the quest is played to its finish by clicks: three planks found about the garden make the bird
#    house in the panel, which is hung on the old tree;
#  - the quest ends ("AfterQuest Quest3") with its reward, 300 coins, and the saved game holds the
#    reward's cash and its history entry "Quest3Rewarded".
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

player_at_level Carpenter 11111111000000000000 0 6 Buffet
cat >>"$DATA/start.lua" <<'LUA'
-- The first two quests and their stories are behind him.
for _, story in ipairs({"Quest1Start", "FirstQuest", "Quest1Rewarded", "Quest2Start", "SecondQuest", "Quest2Rewarded"}) do
    gameInfo:SetShowHistory(story)
end
-- The tutorial's offer of the quest's hint button would cover the scene.
gameInfo:ShowHint("TrainQuestHint")
gameInfo:Save()
LUA
export QD_TEST_TIME_FACTOR=2
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
drive_game 1500 <<'PY'
quests = shop_road.load_tool(root, "make-quest-data")

# 1. The seventh level, served by mouse.
game.play_level_by_mouse(os.path.join(work, "gamedata"), unknown_order="skip", show_orders=False)

# 2. The story's movie, then the quest in the garden.
game.wait_for("shop: back from the level")
game.wait_for("StartMult Quest3Start")
game.wait_for("history: to quest Quest3Start")
game.wait_for("Shop: QuestMode")
game.wait_frames(60)
print("the quest began")

# 3. The planks make the bird house, which goes onto the old tree.
for number, (x, y) in enumerate(((100, 430), (360, 500), (610, 450)), 1):
    game.quest_take("Quest3", "Plank%d" % number, x, y)
game.wait_frames(90)
game.quest_use(quests, "BirdHouseLook2", 740, 330, "Quest3ItemActivate OldTree,BirdHouse")
game.wait_for("quest reward Quest3")
print("rewarded")
PY
PLAYED=$?
stop_game_keeping_save "$WORK/saved.xml"
[ "$PLAYED" -eq 0 ] || fail "the mouse player stopped: $(tail -n 1 "$WORK/player.txt")"
check_log_order "ispy: level over" "shop: back from the level" "StartMult Quest3Start" \
    "history: to quest Quest3Start" "shop: to the garden" "Shop: QuestMode" "Quest3ItemUserGet Plank1" \
    "Quest3ItemUserGet Plank3" "Quest3 all done" "AfterQuest Quest3" "quest reward Quest3 300"
check_quest_reward_saved Quest3 300
[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
