#!/bin/sh
# The second quest reached by playing, on a fresh user folder without "DevMode", by mouse alone (only
# the game clock runs faster, QD_TEST_TIME_FACTOR):
#  - before the start, the player "Florist" is made with two levels, the first quest and the first
#    eight purchases behind him; nothing is sent to the game after the start;
#  - his third level ("bufet2") is served by mouse as tests/quest_from_the_story.sh serves the second;
#  - back in the shop, the story after the third level plays its movie "Quest2Start" and, at its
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

player_before_story_quest Florist 11111111000000000000 2
play_story_quest Quest2 250 "Quest2ItemUserGet Scissors" "Quest2ItemUserGet Rose" "Quest2ItemUserGet Bouquet" \
    "Quest2 all done" <<'PY'
game.wait_for("Velmer waits in the quest")
# The rose from the bush, the bouquet tied, the bouquet to the butler.
game.quest_take("Quest2", "Scissors", 150, 180)
game.quest_use(quests, "Scissors", 660, 260, "Quest2ItemActivate RoseBush,Scissors")
game.wait_frames(60)
game.quest_take("Quest2", "Rose", 590, 230)
game.quest_take("Quest2", "Ribbon", 600, 130)
game.quest_merge(quests, "Ribbon", "Rose", "Quest2ItemMerge")
game.wait_for("Quest2ItemUserGet Bouquet")
game.wait_frames(60)
game.quest_use(quests, "Bouquet", 417, 304, "Quest2VelmerUseItem Bouquet")
PY
[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
