#!/bin/sh
# The second quest reached by playing, on a fresh user folder without "DevMode", by mouse alone (only
# the game clock runs faster, QD_TEST_TIME_FACTOR):
#  - before the start, the player "Florist" is made with five levels, the first quest and the first
#    eight purchases behind him; nothing is sent to the game after the start;
#  - his sixth level ("bufet2") is served by mouse as tests/quest_from_the_story.sh serves the fifth;
#  - back in the shop, the story after the sixth level plays its movie "Quest2Start" and, at its
#    end, the scripts begin the quest "Quest2" in the hall (data/history.lua, AfterHistoryToQuest);
#  - the quest is played to its finish by clicks: the scissors, taken and used on the rose bush; the
#    rose it gives, taken; the ribbon, taken and tied onto the rose into a bouquet; the bouquet,
#    brought to the butler at his place;
#  - the quest ends ("AfterQuest Quest2") with its reward, 250 coins, and the saved game holds the
#    reward's cash and its history entry "Quest2Rewarded".
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

player_at_level Florist 11111111000000000000 0 5 Buffet
cat >>"$DATA/start.lua" <<'LUA'
-- The first quest and its story are behind him.
for _, story in ipairs({"Quest1Start", "FirstQuest", "Quest1Rewarded"}) do gameInfo:SetShowHistory(story) end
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

# 1. The sixth level, served by mouse.
game.play_level_by_mouse(os.path.join(work, "gamedata"), unknown_order="skip", show_orders=False)

# 2. The story's movie, then the quest.
game.wait_for("shop: back from the level")
game.wait_for("StartMult Quest2Start")
game.wait_for("Shop: QuestMode")
game.wait_for("Velmer waits in the quest")
print("the quest began")

# 3. The rose from the bush, the bouquet tied, the bouquet to the butler.
game.quest_take("Quest2", "Scissors", 150, 180)
game.quest_use(quests, "Scissors", 660, 260, "Quest2ItemActivate RoseBush,Scissors")
game.wait_frames(60)
game.quest_take("Quest2", "Rose", 590, 230)
game.quest_take("Quest2", "Ribbon", 600, 110)
game.quest_merge(quests, "Ribbon", "Rose", "Quest2ItemMerge")
game.wait_for("Quest2ItemUserGet Bouquet")
game.wait_frames(60)
game.quest_use(quests, "Bouquet", 417, 304, "Quest2VelmerUseItem Bouquet")
game.wait_for("quest reward Quest2")
print("rewarded")
PY
PLAYED=$?
stop_game_keeping_save "$WORK/saved.xml"
[ "$PLAYED" -eq 0 ] || fail "the mouse player stopped: $(tail -n 1 "$WORK/player.txt")"
check_log_order "ispy: level over" "shop: back from the level" "StartMult Quest2Start" \
    "history: to quest Quest2Start" "Shop: QuestMode" "Quest2ItemUserGet Scissors" \
    "Quest2ItemUserGet Rose" "Quest2ItemUserGet Bouquet" "Quest2 all done" "AfterQuest Quest2" "quest reward Quest2 250"
check_quest_reward_saved Quest2 250
[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
