#!/bin/sh
# The game started as a screensaver of each scene runs that scene's start script, with the script
# interface in place (a price is 1000 in screensaver mode), and does not write the saved game.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
USER_FOLDER="$XDG_DATA_HOME/Quorvel Entertainment/Quillmere Dunmarrow"

for scene in hall garden; do
    cd "$DATA" || exit 1
    "$GAME" "/screensaver_$scene" >"$WORK/output.txt" 2>&1 &
    PID=$!
    wait_for_log_line "Screensaver start: $scene, price 1000, screensaver true" ||
        fail "/screensaver_$scene did not reach its start script"
    wait_for_log_line "System information" || fail "/screensaver_$scene: no main loop"
    cp "$USER_FOLDER/GameInfo.xml" "$WORK/saved-before.xml"
    stop_game
    [ "$STATUS" -eq 0 ] || fail "/screensaver_$scene: exit status $STATUS"
    cmp -s "$USER_FOLDER/GameInfo.xml" "$WORK/saved-before.xml" || fail "/screensaver_$scene wrote the saved game"
    grep -qF "demo: music started" "$LOG" && fail "/screensaver_$scene ran the game's start.lua"
    [ "$FAILED" -eq 0 ] || fail_with_output
    rm -f "$LOG"
done
