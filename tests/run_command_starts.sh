#!/bin/sh
# The game as scripts/run builds it starts on the demo data to its first drawn frame and stops in
# order on SIGTERM, with no fatal error and no script error on the way.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"

start_game
wait_for_log_line "First frame drawn" || fail_with_output
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
grep -qF "FATAL ERROR" "$LOG" && fail "the log holds a fatal error"
grep -qF "LUA: Error" "$LOG" && fail "the log holds a script error"
[ "$FAILED" -eq 0 ] || fail_with_output
echo "the game drew its first frame and stopped in $STOP_MS ms"
