#!/bin/sh
# Starts the game on the demo data and drives the player-profile screen by clicks alone:
#  - the demo's "Players" button shows the profile screen (its list starts empty: no players yet);
#  - the sign "New" twice creates "Player 1" and "Player 2" (the name field suggests a free name);
#  - the sign "Rename" renames the current player, "Player 2", to the suggested "Player 3";
#  - a click on the list's first row selects "Player 1" and the sign "Delete" deletes it;
#  - "Back" leaves the screen.
# Each new profile runs the demo's "SetStartParameters" (no script error is logged anywhere). Then
# the saved game in the player's folder holds exactly the player "Player 3", the active one, with
# the demo's own cursor switched on.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"

# Window pixels from the top-left corner of the 800x600 screen (layer files count y from the
# bottom): the demo's "Players" button (x 300..499, y 500..563), the signs "New" (centre 293, 217),
# "Rename" (293, 160) and "Delete" (293, 103), the list's first row (from x 480, y 420..459) and
# the profile screen's "Back" button (x 300..499, y 20..83).
NEW="293,382"
RENAME="293,439"
DELETE="293,496"
# The loading screen once loading has finished and the menu's button to the demo screens come first.
export QD_TEST_CLICK="$TO_DEMO_SCREENS;400,68;$NEW;$NEW;$RENAME;520,159;$DELETE;400,549"

start_game
wait_for_log_line "settings: deleted Player 1" || fail "the profile screen did not delete a player"
# "Back" comes three frames after "Delete": it saves the game and leaves the screen.
wait_for_log_line "Test click at 400,549" || fail "the last click did not come"
sleep 2
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "Test click at 400,68" \
    "settings: start parameters for Player 1" \
    "settings: new player Player 1" \
    "settings: start parameters for Player 2" \
    "settings: new player Player 2" \
    "settings: renamed Player 2 to Player 3" \
    "Test click at 520,159" \
    "settings: deleted Player 1" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
grep -F "LUA: Error" "$LOG" 2>/dev/null | sed 's/<[^>]*>//g' | head -5 | grep . && fail "log.htm has Lua errors"

SAVED="$XDG_DATA_HOME/Quorvel Entertainment/Quillmere Dunmarrow/GameInfo.xml"
if [ -f "$SAVED" ]; then
    PLAYERS=$(grep -o '<Player name="[^"]*"' "$SAVED" | sed 's/<Player name="//; s/"$//' | tr '\n' ';')
    [ "$PLAYERS" = "Player 3;" ] || fail "the saved game holds the players \"$PLAYERS\", expected \"Player 3;\""
    grep -q '<ActivePlayer[^>]*>Player 3<\|<ActivePlayer[^>]*name="Player 3"' "$SAVED" \
        || fail "the saved game's active player is not Player 3"
    grep -q '<DataElem name="CustomCursor" type="bool" value="1"' "$SAVED" \
        || fail "the saved player lacks the demo's start parameter CustomCursor"
else
    fail "no saved game was written"
fi

[ "$FAILED" -eq 0 ] || { cat "$SAVED" 2>/dev/null; fail_with_output; }
