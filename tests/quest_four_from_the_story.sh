#!/bin/sh
# The fourth quest reached by playing, on a fresh user folder without "DevMode", by mouse alone (only
# the game clock runs faster, QD_TEST_TIME_FACTOR):
#  - before the start, the player "Firelighter" is made with seven levels, the first three quests and
#    the first eight purchases behind him; nothing is sent to the game after the start;
#  - his eighth level ("bufet2") is served by mouse as tests/quest_from_the_story.sh serves the fifth;
#  - back in the shop, the story after the eighth level plays its movie "Quest4Start" and, at its
#    end, the scripts begin the quest "Quest4" in the hall;
#  - the quest is played to its finish by clicks: the drawer opened, its matches and bone taken, the
#    matches used on the logs and the bone given to the dog at his place;
#  - the quest ends ("AfterQuest Quest4") with its reward, 350 coins, and the saved game holds the
#    reward's cash and its history entry "Quest4Rewarded".
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

player_at_level Firelighter 11111111000000000000 0 7 Buffet
cat >>"$DATA/start.lua" <<'LUA'
-- The first three quests and their stories are behind him.
for _, story in ipairs({"Quest1Start", "FirstQuest", "Quest1Rewarded", "Quest2Start", "SecondQuest", "Quest2Rewarded",
                        "Quest3Start", "ThirdQuest", "Quest3Rewarded"}) do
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

# 1. The eighth level, served by mouse.
game.play_level_by_mouse(os.path.join(work, "gamedata"), unknown_order="skip", show_orders=False)

# 2. The story's movie, then the quest.
game.wait_for("shop: back from the level")
game.wait_for("StartMult Quest4Start")
game.wait_for("history: to quest Quest4Start")
game.wait_for("Shop: QuestMode")
game.wait_frames(60)
print("the quest began")

# 3. The drawer's matches on the logs, its bone to the dog.
game.quest_click(230, 420)
game.wait_for("Quest4ItemMouseDown Drawer")
game.wait_frames(60)
game.quest_take("Quest4", "Matches", 370, 290)
game.quest_take("Quest4", "DogBone", 430, 300)
game.quest_use(quests, "Matches", 660, 240, "Quest4ItemActivate Logs,Matches")
game.quest_use(quests, "DogBone", 520, 232, "Quest4DogUseItem DogBone")
game.wait_for("quest reward Quest4")
print("rewarded")
PY
PLAYED=$?
stop_game_keeping_save "$WORK/saved.xml"
[ "$PLAYED" -eq 0 ] || fail "the mouse player stopped: $(tail -n 1 "$WORK/player.txt")"
check_log_order "ispy: level over" "shop: back from the level" "StartMult Quest4Start" \
    "history: to quest Quest4Start" "Shop: QuestMode" "Quest4ItemUserGet Matches" "Quest4ItemActivate Logs,Matches" \
    "Quest4 all done" "AfterQuest Quest4" "quest reward Quest4 350"
check_quest_reward_saved Quest4 350
[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
