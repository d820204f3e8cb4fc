#!/bin/sh
# A new player's game, by mouse, from "Click to start" through the first four levels and the stories
# after them, with a restart between levels ("DevMode" on only so that the typed "+" serves a level's
# customers; every other step is a click on what the screen shows):
#  - the loading screen, the first menu's "Play", the shop's main menu, the welcome tutorial;
#  - every level: its start button, its customers served by "+" while the desk's money spots are
#    clicked, its dialogues clicked through, its statistics sheet closed;
#  - after each level the story it brings (the paper and the first three quests, each played by
#    clicks on its items) and the tutorials that come, then every estate row slot the player can
#    afford, each bought once in its first style;
#  - after the second level the game is stopped and started again ("Play" on the saved game).
# Checked: no ERROR line and no script error in either run's log, every quest the story brings by
# then offered and rewarded, and the saved "Cash" equal to the levels' statistics totals plus the
# quest rewards less every price paid (a ledger kept by the player across the restart).
# The road stops after the fourth level's quest: the design tutorial that comes with it points at
# a button the garden does not show.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

printf '\ngameInfo:setBool("DevMode", true)\n' >>"$DATA/start.lua"
serve_level_by_keys
# The game clock runs twice as fast: a whole game is long.
export QD_TEST_TIME_FACTOR=2
LEDGER="$WORK/ledger.json"
RESTART_AFTER_LEVEL=2
LAST_LEVEL=4

# One run of the game: the player's road (phase "first" to the restart, "rest" to the credits).
play_run() {
    : >"$QD_TEST_CLICK_FEED"
    rm -f "$QD_TEST_CLICK_FEED.frame" "$LOG"
    start_game
    {
        cat <<PY
phase, ledger_path, restart_after, last_level = "$1", "$LEDGER", $RESTART_AFTER_LEVEL, $LAST_LEVEL
PY
        cat "$ROOT/tests/whole_game_player.py"
    } | drive_game 3600
    PLAYED=$?
    stop_game_keeping_save "$WORK/saved_$1.xml"
    cp "$LOG" "$WORK/log_$1.htm" 2>/dev/null
    cat "$WORK/player.txt" >>"$WORK/players.txt"
    [ "$PLAYED" -eq 0 ] || { fail "the player stopped in the $1 run: $(tail -n 1 "$WORK/player.txt")"; STOPPED=1; }
    for text in "Color = Red" "LUA: Error" "Mouse blocked"; do
        if grep -qF "$text" "$LOG" 2>/dev/null; then
            sed -e 's/<BR>/\n/g' "$LOG" | grep -F "$text" | sed -e 's/<[^>]*>//g' | head -n 5
            fail "the $1 run's log has \"$text\""
        fi
    done
}

STOPPED=0
play_run first
[ "$STOPPED" -eq 0 ] && play_run rest
cat "$WORK/players.txt"

if [ "$STOPPED" -eq 0 ]; then
    # The quests the story brings after the levels played (data/history.lua), each offered and rewarded.
    for quest in $(grep -oE '\[[0-9]+\] = \{kind = "mult", name = "Quest[0-9]+Start"' "$DATA/history.lua" |
                   awk -F'[][]' -v last="$LAST_LEVEL" '$2 <= last' | grep -oE 'Quest[0-9]+'); do
        grep -qF "StartMult ${quest}Start" "$WORK/log_first.htm" "$WORK/log_rest.htm" ||
            fail "$quest was never offered"
        grep -qF "quest reward $quest" "$WORK/log_first.htm" "$WORK/log_rest.htm" ||
            fail "$quest was never rewarded"
    done
    # The ledger's cash against the saved game's.
    expected=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["expected_cash"])' "$LEDGER")
    saved=$(saved_value Cash "$WORK/saved_rest.xml")
    [ -n "$saved" ] && [ "$saved" = "$expected" ] ||
        fail "the saved cash ${saved:-missing} is not the levels' totals and rewards less the prices paid ($expected)"
fi
# A whole game's log is long: on a failure its last lines are shown.
[ "$FAILED" -eq 0 ] || { tail -n 20 "$WORK/output.txt"; sed -e 's/<BR>/\n/g' "$LOG" | sed -e 's/<[^>]*>//g' | tail -n 60; exit 1; }
exit 0
