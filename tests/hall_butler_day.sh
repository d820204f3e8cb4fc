#!/bin/sh
# The butler's and the dog's day in the demo hall as a player watches it: no "DevMode", nothing sent
# to the game after the start (the start-up data only open the hall for a player with the kennel
# bought and the story's first quest behind him), only the game clock runs faster
# (QD_TEST_TIME_FACTOR). Over some minutes of game time:
#  - the butler's queue runs dry again and again and his idle choice starts his behaviours
#    (data/Velmer.lua logs "Velmer's day: <behaviour> from x,y" as each starts, and "... done" as
#    its last action ends): he starts from at least three distinct places and finishes at least two
#    behaviours other than a walk;
#  - the dog's own logic runs (data/Person_Logic.lua logs "Dog's day: ...") and it wanders;
#  - the log holds no assertion and no script error.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"

open_hall_with_progress 00010000000000000000
cat >>"$DATA/start.lua" <<'LUA'
gameInfo:SetShowHistory("FirstQuest")
SelectHall()
LUA
export QD_TEST_TIME_FACTOR=5
# An empty click feed: nothing is clicked, but the game writes the number of the frame it drew.
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
wait_for_the_characters_day
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
grep -qF "Assertion" "$LOG" && fail "log.htm reports an assertion"
grep -qiF "lua error" "$LOG" && fail "log.htm reports a script error"
grep -qF "queued no action" "$LOG" && fail "a script logic queued nothing"

[ "$FAILED" -eq 0 ] || fail_with_output
