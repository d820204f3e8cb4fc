#!/bin/sh
# A new player's whole game, by mouse, from "Click to start" to the credits, stopped by SIGTERM five
# times on the way and continued each time ("DevMode" on only so that the typed "+" serves a
# level's customers; every other step is a click on what the screen shows):
#  - the loading screen, the first menu's "Play", the shop's main menu, the welcome tutorial;
#  - every level: its start button, its customers served by "+" while the desk's money spots are
#    clicked, its dialogues clicked through, its statistics sheet closed;
#  - after each level the story it brings (the paper, the four quests, each played by clicks on its
#    items, the collector's letter, his call and his film) and the tutorials that come; back from the
#    garden (the third quest's) by its "Hall" button, where the design lesson then shows; then every
#    estate row slot the player can afford, each bought once in its first style as soon as the cash
#    allows, the last one too;
#  - the player stops the game (SIGTERM) during each quest's opening film in turn, and once in the
#    second quest itself after its first use; each time the game is started again and continued
#    from the shop's main menu ("Play" on the saved game), and the story the stop cut comes back
#    after the next level, before that level's own: the first quest (which brings the dog into the
#    hall) before the second, the fourth (which asks to feed the dog) played to its reward;
#  - the end game comes once every purchase is bought and the story told (the player plays on,
#    with nothing left to buy, until it is): the butler's closing dialogue clicked through, the
#    end-game panel's "Continue", the credits; a click ends them, and the estate's "Play" leads
#    out of the hall to the next level.
# Checked: no ERROR line and no script error in any run's log, each stop made where it was meant
# (a film cut before its quest began, the quest cut before its reward) and every game's clean exit,
# every part of the story told and every quest offered and rewarded once before the end game, the
# design lesson never shown over the garden, the end game in order and the estate after its
# credits, and the saved "Cash" equal to the levels' statistics totals plus the quest rewards less
# every price paid (a ledger kept by the player across the runs).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

printf '\ngameInfo:setBool("DevMode", true)\n' >>"$DATA/start.lua"
serve_level_by_keys
# The game clock runs twice as fast: a whole game is long. Four times as fast the typed "+" serves
# the greenhouse's customers before its thermometer lesson shows, and the greenhouse (which does not
# count in the story) comes back until it does: more levels, no time gained.
export QD_TEST_TIME_FACTOR=2
LEDGER="$WORK/ledger.json"
# The stops the player makes (whole_game_player.py's STOPS): one run more than stops.
RUNS=6

ledger_value() {
    python3 -c 'import json, sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], ""))' "$LEDGER" "$1" 2>/dev/null
}

# The player stopped the game himself (SIGTERM at his moment): its end is awaited with no second
# signal (a second one ends the game at once); STATUS is its exit status.
await_players_stop() {
    for _ in $(seq 1 3600); do
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$PID" 2>/dev/null; then
        echo "the game did not stop after the player's SIGTERM"
        kill -KILL "$PID"
        exit 1
    fi
    wait "$PID"
    STATUS=$?
}

# One run of the game, number $1: the player's road from the menu to his next stop, or to the
# credits and on.
play_run() {
    : >"$QD_TEST_CLICK_FEED"
    rm -f "$QD_TEST_CLICK_FEED.frame" "$LOG"
    stops_before=$(ledger_value stops)
    start_game
    {
        cat <<PY
phase, ledger_path = $1, "$LEDGER"
PY
        cat "$ROOT/tests/whole_game_player.py"
    } | drive_game 3600
    PLAYED=$?
    if [ "$PLAYED" -eq 0 ] && [ "$(ledger_value stops)" != "${stops_before:-0}" ]; then
        await_players_stop
        cp "$SAVED" "$WORK/saved_$1.xml" 2>/dev/null
        [ "$STATUS" -eq 0 ] || fail "run $1: exit status $STATUS after the player's SIGTERM"
        check_stop_made "$1"
    else
        stop_game_keeping_save "$WORK/saved_$1.xml"
    fi
    cp "$LOG" "$WORK/log_$1.htm" 2>/dev/null
    cat "$WORK/player.txt" >>"$WORK/players.txt"
    [ "$PLAYED" -eq 0 ] || { fail "the player stopped in run $1: $(tail -n 1 "$WORK/player.txt")"; STOPPED=1; }
    for text in "Color = Red" "LUA: Error" "Mouse blocked"; do
        if grep -qF "$text" "$LOG" 2>/dev/null; then
            sed -e 's/<BR>/\n/g' "$LOG" | grep -F "$text" | sed -e 's/<[^>]*>//g' | head -n 5
            fail "run $1's log has \"$text\""
        fi
    done
}

# The stop of run $1 came where it was meant: during a film, before its quest began; in a quest,
# before its reward. The saved game holds no reward of that quest.
check_stop_made() {
    cut=$(ledger_value cut)
    quest=${cut%Start}
    if [ "$(ledger_value cut_in)" = "quest" ]; then
        grep -qF "history: to quest $cut" "$LOG" || fail "run $1: $quest did not begin before the stop"
    else
        grep -qF "demo: story movie $cut" "$LOG" || fail "run $1: the film $cut did not start"
        grep -qF "history: to quest $cut" "$LOG" && fail "run $1: the stop came after the film $cut"
    fi
    grep -qF "quest reward $quest" "$LOG" && fail "run $1: the stop came after the reward of $quest"
    grep -qF "${quest}Rewarded" "$WORK/saved_$1.xml" && fail "run $1: the saved game has the reward of $quest"
}

STOPPED=0
RUN=0
while [ "$STOPPED" -eq 0 ] && [ "$(ledger_value finished)" != "True" ] && [ "$RUN" -lt "$RUNS" ]; do
    RUN=$((RUN + 1))
    play_run "$RUN"
done
cat "$WORK/players.txt"
[ "$STOPPED" -ne 0 ] || [ "$(ledger_value finished)" = "True" ] || { fail "no end game after $RUNS runs"; STOPPED=1; }
[ "$(ledger_value stops)" = "5" ] || fail "the player made $(ledger_value stops) stops of 5"
# The runs' logs in their order, as one.
for run in $(seq 1 "$RUN"); do cat "$WORK/log_$run.htm" 2>/dev/null; done >"$WORK/logs.htm"
LOGS="$WORK/logs.htm"

if [ "$STOPPED" -eq 0 ]; then
    # Every part of the story (data/history.lua) told: a quest's start leads into its quest, which is
    # offered and rewarded once; the paper, the letter, the call and the film end as read.
    for story in $(grep -oE '\[[0-9]+\] = \{kind = "[a-z]+", name = "[A-Za-z0-9]+"' "$DATA/history.lua" |
                   sed -e 's/.*name = "//' -e 's/"$//'); do
        case $story in
        Quest[0-9]Start)
            quest=${story%Start}
            grep -qF "history: to quest $story" "$LOGS" || fail "$story did not lead into its quest"
            grep -qF "StartMult $story" "$LOGS" || fail "$quest was never offered"
            [ "$(grep -oF "quest reward $quest " "$LOGS" | wc -l)" -eq 1 ] || fail "$quest was not rewarded once" ;;
        *)
            grep -qF "history: after $story" "$LOGS" || fail "the story $story was not told to its end" ;;
        esac
    done
    # The design lesson never showed over the garden (the third quest's scene): it waits for the hall.
    python3 - "$LOGS" <<'PY' || fail "the design lesson showed over the garden"
import sys
log = open(sys.argv[1], encoding="utf-8", errors="replace").read()
lesson = log.find("Tutorial: step TrainDesign1 shown")
garden, hall = log.rfind("shop: to the garden", 0, lesson), log.rfind("shop: to the hall", 0, lesson)
print("design lesson at %d, last to the garden at %d, to the hall at %d" % (lesson, garden, hall))
sys.exit(0 if lesson >= 0 and garden <= hall else 1)
PY
    # The end game, from the closing dialogue to the credits by the panel's "Continue", and the
    # estate after them.
    check_log_order "Dialogue started: EndGame" "Dialogue over: EndGame" "Shop: InEndGamePanel" \
        "shop: ContinueEndGame in state" "StartCreditsFunc" "credits: closed" \
        "shop: back to the estate after the credits"
    # Every part of the story came before the end game (a quest's by its reward; the last part's
    # end starts the end game), and a click on the estate's "Play" left the hall after the credits.
    python3 - "$LOGS" "$DATA/history.lua" <<'PY' || fail "the story did not come before the end game, or the estate's Play did not lead on after the credits"
import re, sys
log = open(sys.argv[1], encoding="utf-8", errors="replace").read()
end = log.find("Dialogue started: EndGame")
failed = False
stories = open(sys.argv[2], encoding="utf-8").read()
for name in re.findall(r'\[\d+\] = \{kind = "\w+", name = "(\w+)"\}', stories):
    told = ("quest reward " + name[:-len("Start")]) if re.match(r"Quest\d+Start$", name) else \
        ('Shop: the story after the level is "%s" "%s"' % (re.search(r'kind = "(\w+)", name = "%s"' % name, stories).group(1), name))
    if not 0 <= log.find(told) < end:
        print("%s: \"%s\" is not before the end game" % (name, told))
        failed = True
if log.find("shop: next level", log.find("shop: back to the estate after the credits")) < 0:
    print("no next level after the credits")
    failed = True
sys.exit(1 if failed else 0)
PY
    # The ledger's cash against the saved game's.
    expected=$(ledger_value expected_cash)
    saved=$(saved_value Cash "$WORK/saved_$RUN.xml")
    [ -n "$saved" ] && [ "$saved" = "$expected" ] ||
        fail "the saved cash ${saved:-missing} is not the levels' totals and rewards less the prices paid ($expected)"
fi
# A whole game's log is long: on a failure its last lines are shown.
[ "$FAILED" -eq 0 ] || { tail -n 20 "$WORK/output.txt"; sed -e 's/<BR>/\n/g' "$LOG" | sed -e 's/<[^>]*>//g' | tail -n 60; exit 1; }
exit 0
