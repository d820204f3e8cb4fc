#!/bin/sh
# The third quest reached by playing, on a fresh user folder without "DevMode", by mouse alone (only
# the game clock runs faster, QD_TEST_TIME_FACTOR):
#  - before the start, the player "Carpenter" is made with three levels, the first two quests and the
#    first eight purchases behind him; nothing is sent to the game after the start;
#  - his fourth level ("bufet2") is served by mouse as tests/quest_from_the_story.sh serves the second;
#  - back in the shop, the story after the fourth level plays its movie "Quest3Start" and, at its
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

player_before_story_quest Carpenter 11111111000000000000 3
play_story_quest Quest3 300 "Quest3ItemUserGet Plank1" "Quest3ItemUserGet Plank3" "Quest3 all done" <<'PY'
game.wait_frames(60)
# The planks make the bird house, which goes onto the old tree.
for number, (x, y) in enumerate(((100, 415), (360, 420), (610, 415)), 1):
    game.quest_take("Quest3", "Plank%d" % number, x, y)
game.wait_frames(90)
game.quest_use(quests, "BirdHouseLook2", 740, 330, "Quest3ItemActivate OldTree,BirdHouse")
PY
# The quest is in the garden, which the shop brought under it before the quest began.
check_log_order "history: to quest Quest3Start" "shop: to the garden" "Shop: QuestMode"
[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
