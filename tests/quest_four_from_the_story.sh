#!/bin/sh
# The fourth quest reached by playing, on a fresh user folder without "DevMode", by mouse alone (only
# the game clock runs faster, QD_TEST_TIME_FACTOR):
#  - before the start, the player "Firelighter" is made with four levels, the first three quests and
#    the first eight purchases behind him; nothing is sent to the game after the start;
#  - his fifth level ("bufet2") is served by mouse as tests/quest_from_the_story.sh serves the second;
#  - back in the shop, the story after the fifth level plays its movie "Quest4Start" and, at its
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

player_before_story_quest Firelighter 11111111000000000000 4
play_story_quest Quest4 350 "Quest4ItemUserGet Matches" "Quest4ItemActivate Logs,Matches" "Quest4 all done" <<'PY'
game.wait_frames(60)
# The drawer's matches on the logs, its bone to the dog.
game.quest_click(230, 420)
game.wait_for("Quest4ItemMouseDown Drawer")
game.wait_frames(60)
game.quest_take("Quest4", "Matches", 370, 290)
game.quest_take("Quest4", "DogBone", 430, 300)
game.quest_use(quests, "Matches", 660, 240, "Quest4ItemActivate Logs,Matches")
game.quest_use(quests, "DogBone", 520, 232, "Quest4DogUseItem DogBone")
PY
[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
