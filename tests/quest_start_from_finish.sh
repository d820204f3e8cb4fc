#!/bin/sh
# A quest's "…Finish" that starts its quest again, in the real game: "Quest2Finish" calls
# StartQuest("Quest2"); with "Quest2" running, a script starts "Quest1". Ending "Quest2" for "Quest1"
# runs "Quest2Finish", whose start is refused with a log line, and "Quest1" runs: the frames go on
# (later test chunks run) and SIGTERM stops the game.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"

cat >>"$DATA/start.lua" <<'LUA'
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Quester")
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
LUA
# The log lines are put together at run time: the log also shows each test chunk as written.
RESTART='function Quest2Finish() WriteLog("test: " .. "Quest2Finish ran") StartQuest("Quest2") end'
START='GUI:getLayer("Shop"):getWidget("Shop"):AcceptMessage(Message("QuestMode")); StartQuest("Quest2")'
export QD_TEST_LUA="20:$RESTART|30:$START|40:StartQuest(\"Quest1\")|60:WriteLog(\"test: frame \" .. 60)"
start_game
wait_for_log_line "test: frame 60" || fail "the frames stopped after the second start"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order "Quest2Start" "test: Quest2Finish ran" "came from the end of the quest that" \
    "Quest1Start" "test: frame 60"
[ "$(grep -o "test: Quest2Finish ran" "$LOG" | wc -l)" -eq 1 ] || fail "\"Quest2Finish\" ran more than once"
[ "$FAILED" -eq 0 ] || fail_with_output
