#!/bin/sh
# The first quest reached by playing, on a fresh user folder without "DevMode", by mouse alone (only
# the game clock runs faster, QD_TEST_TIME_FACTOR):
#  - before the start, the player "Quester" is made with one level and the first four purchases
#    behind him; nothing is sent to the game after the start;
#  - the loading screen's click, the menu's "Play", the shop's main menu and the estate's "Play" open
#    his second level ("bufet2"); every order is clicked where the level's probes put its objects and
#    the desk's money spots collect the piles, until the level is over;
#  - back in the shop, the story after the second level plays its movie "Quest1Start" and, at its end,
#    the scripts begin the quest "Quest1" (data/history.lua, AfterHistoryToQuest);
#  - the quest is played to its finish by clicks: the wrench, taken and used on the door; the patch,
#    on the pipe, and the mended tap clicked away; the vase, brought to the butler at his place; the
#    chest opened, its ring and coin taken and the coin given to the dog;
#  - the quest ends ("AfterQuest Quest1") with its reward, 500 coins, and the saved game holds the
#    reward's cash and its history entry "Quest1Rewarded".
# The steps every story quest shares are tests/game_test_lib.sh's player_before_story_quest and
# play_story_quest.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

player_before_story_quest Quester 11110000000000000000 1
play_story_quest Quest1 500 "Quest1ItemUserGet Wrench" "Quest1 all done" <<'PY'
game.wait_for("Velmer waits in the quest")
game.quest_take("Quest1", "Wrench", 150, 180)
game.quest_use(quests, "Wrench", 330, 310, "Quest1ItemActivate Door,Wrench")
game.quest_take("Quest1", "Patch", 600, 130)
game.quest_use(quests, "Patch", 650, 220, "Quest1ItemActivate Pipe,Patch")
game.wait_frames(60)
game.quest_click(680, 300)
game.wait_for("Quest1ItemEnd Tap")
print("the tap is off")
game.quest_take("Quest1", "Vase", 560, 170)
game.quest_use(quests, "Vase", 417, 304, "Quest1VelmerUseItem Vase")
game.quest_click(230, 420)
game.wait_for("Quest1ItemMouseDown Chest")
game.wait_frames(60)
game.quest_take("Quest1", "Ring", 370, 290)
game.quest_take("Quest1", "Coin", 430, 300)
game.quest_use(quests, "Coin", 520, 232, "Quest1DogUseItem Coin")
PY
[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
