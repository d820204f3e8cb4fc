#!/bin/sh
# A whole-program test that fails before it stops its game leaves no game running: the test
# library kills what the test started when the test ends. (Under the test clock a game never
# sleeps: one left behind took a core from every test after it.)
set -u
GAME=$1
ROOT=$2
WORK_OUTER=$(mktemp -d)
trap 'rm -rf "$WORK_OUTER"' EXIT
# A failing test: it starts the game, notes its process and fails at once.
cat >"$WORK_OUTER/failing.sh" <<'TEST'
#!/bin/sh
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
start_game
echo "$PID" >"$3"
echo "a failure before the game was stopped"
exit 1
TEST
sh "$WORK_OUTER/failing.sh" "$GAME" "$ROOT" "$WORK_OUTER/pid" >"$WORK_OUTER/out.txt" 2>&1
[ $? -ne 0 ] || { echo "the failing test did not fail"; exit 1; }
GAME_PID=$(cat "$WORK_OUTER/pid")
[ -n "$GAME_PID" ] || { echo "the failing test started no game"; exit 1; }
# The kill is immediate; the process may take a moment to be reaped.
for _ in $(seq 1 100); do
    kill -0 "$GAME_PID" 2>/dev/null || { echo "the game of the failed test is gone"; exit 0; }
    sleep 0.1
done
kill -KILL "$GAME_PID" 2>/dev/null
echo "the failed test left its game running"
exit 1
