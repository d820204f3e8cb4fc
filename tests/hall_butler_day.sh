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
# Enough behaviours for the checks, the game's end, or ten minutes of game time (7200 frames of
# 1/60 s times 5): the limit is the game's time, not the machine's.
ENOUGH=0
while :; do
    kill -0 "$PID" 2>/dev/null || break
    FRAME=$(cat "$QD_TEST_CLICK_FEED.frame" 2>/dev/null)
    [ "${FRAME:-0}" -gt 7200 ] 2>/dev/null && break
    DONE=$(grep -oE "Velmer's day: [A-Za-z]+ done" "$LOG" 2>/dev/null | grep -v "RandomWalking" | sort -u | wc -l)
    PLACES=$(grep -oE "Velmer's day: [A-Za-z]+ from [0-9]+,[0-9]+" "$LOG" 2>/dev/null | sed 's/.* from //' | sort -u | wc -l)
    WANDERS=$(grep -oF "Dog's day: wanders" "$LOG" 2>/dev/null | wc -l)
    if [ "$DONE" -ge 2 ] && [ "$PLACES" -ge 3 ] && [ "$WANDERS" -ge 2 ]; then
        ENOUGH=1
        break
    fi
    sleep 0.25
done
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$ENOUGH" -eq 1 ] || fail "the day did not unfold: behaviours done $(grep -oE "Velmer's day: [A-Za-z]+ done" "$LOG" | sort -u | tr '\n' ' '), places $(grep -oE "from [0-9]+,[0-9]+" "$LOG" | sort -u | tr '\n' ' '), dog wanderings ${WANDERS:-0}"
grep -qF "Assertion" "$LOG" && fail "log.htm reports an assertion"
grep -qiF "lua error" "$LOG" && fail "log.htm reports a script error"
grep -qF "queued no action" "$LOG" && fail "a script logic queued nothing"

[ "$FAILED" -eq 0 ] || fail_with_output
