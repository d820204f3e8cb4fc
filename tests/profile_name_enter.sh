#!/bin/sh
# Enter in the profile screen's name field makes the player, as the sign "New" does: the demo's
# "Players" button shows the screen, the suggested name ("Player 1") is wiped with Backspace, "Ann"
# typed and Enter pressed; then Enter on the field's new suggestion makes "Player 1". Both players
# are in the saved game, "Player 1" the active one.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"

# The loading screen, the menu's demo button and the demo's "Players" (window pixels 400,68) come
# with the clicks after frames 3, 6 and 9; the keys from frame 14, one a frame.
export QD_TEST_CLICK="$TO_DEMO_SCREENS;400,68"
KEYS="Backspace"
for _ in $(seq 2 8); do KEYS="$KEYS;Backspace"; done
export QD_TEST_KEYS="14:$KEYS;=Ann;Return;Return"

start_game
wait_for_log_line "settings: new player Player 1" || fail "Enter on the suggested name made no player"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "Test click at 400,68" \
    "Test key =Ann" \
    "settings: new player Ann" \
    "settings: new player Player 1" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

PLAYERS=$(grep -o '<Player name="[^"]*"' "$SAVED" 2>/dev/null | sed 's/<Player name="//; s/"$//' | tr '\n' ';')
[ "$PLAYERS" = "Ann;Player 1;" ] || fail "the saved game holds the players \"$PLAYERS\", expected \"Ann;Player 1;\""
grep -q '<ActivePlayer[^>]*>Player 1<\|<ActivePlayer[^>]*name="Player 1"' "$SAVED" 2>/dev/null \
    || fail "the saved game's active player is not Player 1"

[ "$FAILED" -eq 0 ] || fail_with_output
