#!/bin/sh
# The shop's tutorial list for designers, with "DevMode" over the hall: F7 re-reads the shop's
# tutorial and shows the list "TutorualList"; a click on its first row ("TrainHello") hides it and
# plays that tutorial at once through "OnClickTutorialList".
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

cat >>"$DATA/start.lua" <<'LUA'
gameInfo:setBool("DevMode", true)
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Designer")
gameInfo:setActivePlayer("Designer")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
LUA
# The list's first row is at (40, 540), y up; the pointer rests on it so that the list picks it.
ROW="90,60"
MOVES="$ROW"
for _ in $(seq 2 4000); do MOVES="$MOVES;$ROW"; done
export QD_TEST_MOVES="1:$MOVES"
export QD_TEST_KEYS="0:F7"
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
drive_game 300 <<'PY'
game.wait_for("First frame drawn")
game.feed("keys")
game.wait_for("Shop: KeyPress -118")
game.press_until("90,60", "shop: tutorial list TrainHello", retry=6.0)
game.wait_for("Tutorial: step TrainHello3")
print("the tutorial plays")
PY
DROVE=$?
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$DROVE" -eq 0 ] || fail "the player stopped: $(tail -n 1 "$WORK/player.txt")"
check_log_order \
    "Shop: KeyPress -118" \
    "shop: tutorial list TrainHello" \
    "Shop: OnClickTutorialList TrainHello" \
    "Tutorial: step TrainHello3" \
    "Application shutdown!"
[ "$FAILED" -eq 0 ] || fail_with_output
