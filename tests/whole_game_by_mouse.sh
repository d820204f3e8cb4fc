#!/bin/sh
# A new player's whole game, by mouse, from "Click to start" to the credits, with a restart between
# levels ("DevMode" on only so that the typed "+" serves a level's customers; every other step is a
# click on what the screen shows):
#  - the loading screen, the first menu's "Play", the shop's main menu, the welcome tutorial;
#  - every level: its start button, its customers served by "+" while the desk's money spots are
#    clicked, its dialogues clicked through, its statistics sheet closed;
#  - after each level the story it brings (the paper, the four quests, each played by clicks on its
#    items, the collector's letter, his call and his film) and the tutorials that come; back from the
#    garden (the third quest's) by its "Hall" button, where the design lesson then shows; then every
#    estate row slot the player can afford, each bought once in its first style as soon as the cash
#    allows, the last one too;
#  - after the second level the game is stopped and started again ("Play" on the saved game);
#  - the end game comes once every purchase is bought and the story told (the player plays on,
#    with nothing left to buy, until it is): the butler's closing dialogue clicked through, the
#    end-game panel's "Continue", the credits; a click ends them, and the estate's "Play" leads
#    out of the hall to the next level.
# Checked: no ERROR line and no script error in either run's log, every part of the story told and
# every quest offered and rewarded before the end game, the design lesson shown only back in the
# hall, the end game in order and the estate after its credits, and the saved "Cash" equal to the
# levels' statistics totals plus the quest rewards less every price paid (a ledger kept by the
# player across the restart).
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
RESTART_AFTER_LEVEL=2

# One run of the game: the player's road (phase "first" to the restart, "rest" to the credits).
play_run() {
    : >"$QD_TEST_CLICK_FEED"
    rm -f "$QD_TEST_CLICK_FEED.frame" "$LOG"
    start_game
    {
        cat <<PY
phase, ledger_path, restart_after = "$1", "$LEDGER", $RESTART_AFTER_LEVEL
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
    # Every part of the story (data/history.lua) told: a quest's start leads into its quest, which is
    # offered and rewarded; the paper, the letter, the call and the film end as read.
    for story in $(grep -oE '\[[0-9]+\] = \{kind = "[a-z]+", name = "[A-Za-z0-9]+"' "$DATA/history.lua" |
                   sed -e 's/.*name = "//' -e 's/"$//'); do
        case $story in
        Quest[0-9]Start)
            quest=${story%Start}
            grep -qF "history: to quest $story" "$WORK/log_first.htm" "$WORK/log_rest.htm" ||
                fail "$story did not lead into its quest"
            grep -qF "StartMult $story" "$WORK/log_first.htm" "$WORK/log_rest.htm" ||
                fail "$quest was never offered"
            grep -qF "quest reward $quest" "$WORK/log_first.htm" "$WORK/log_rest.htm" ||
                fail "$quest was never rewarded" ;;
        *)
            grep -qF "history: after $story" "$WORK/log_first.htm" "$WORK/log_rest.htm" ||
                fail "the story $story was not told to its end" ;;
        esac
    done
    # The design lesson waited over the garden and showed once the player was back in the hall.
    python3 - "$WORK/log_rest.htm" <<'PY' || fail "the design lesson did not wait for the hall"
import sys
log = open(sys.argv[1], encoding="utf-8", errors="replace").read()
garden = log.find("shop: to the garden", log.find("StartMult Quest3Start"))
hall = log.find("shop: to the hall", garden)
lesson = log.find("Tutorial: step TrainDesign1 shown")
print("garden at %d, hall at %d, design lesson at %d" % (garden, hall, lesson))
sys.exit(0 if 0 <= garden < hall < lesson else 1)
PY
    # The end game, from the closing dialogue to the credits by the panel's "Continue", and the
    # estate after them.
    check_log_order "Dialogue started: EndGame" "Dialogue over: EndGame" "Shop: InEndGamePanel" \
        "shop: ContinueEndGame in state" "StartCreditsFunc" "credits: closed" \
        "shop: back to the estate after the credits"
    # Every part of the story came before the end game (a quest's by its reward; the last part's
    # end starts the end game), and a click on the estate's "Play" left the hall after the credits.
    python3 - "$WORK/log_first.htm" "$WORK/log_rest.htm" "$DATA/history.lua" <<'PY' || fail "the story did not come before the end game, or the estate's Play did not lead on after the credits"
import re, sys
first = open(sys.argv[1], encoding="utf-8", errors="replace").read()
rest = open(sys.argv[2], encoding="utf-8", errors="replace").read()
end = rest.find("Dialogue started: EndGame")
failed = False
stories = open(sys.argv[3], encoding="utf-8").read()
for name in re.findall(r'\[\d+\] = \{kind = "\w+", name = "(\w+)"\}', stories):
    told = ("quest reward " + name[:-len("Start")]) if re.match(r"Quest\d+Start$", name) else \
        ('Shop: the story after the level is "%s" "%s"' % (re.search(r'kind = "(\w+)", name = "%s"' % name, stories).group(1), name))
    if told not in first and not 0 <= rest.find(told) < end:
        print("%s: \"%s\" is not before the end game" % (name, told))
        failed = True
if rest.find("shop: next level", rest.find("shop: back to the estate after the credits")) < 0:
    print("no next level after the credits")
    failed = True
sys.exit(1 if failed else 0)
PY
    # The ledger's cash against the saved game's.
    expected=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["expected_cash"])' "$LEDGER")
    saved=$(saved_value Cash "$WORK/saved_rest.xml")
    [ -n "$saved" ] && [ "$saved" = "$expected" ] ||
        fail "the saved cash ${saved:-missing} is not the levels' totals and rewards less the prices paid ($expected)"
fi
# A whole game's log is long: on a failure its last lines are shown.
[ "$FAILED" -eq 0 ] || { tail -n 20 "$WORK/output.txt"; sed -e 's/<BR>/\n/g' "$LOG" | sed -e 's/<[^>]*>//g' | tail -n 60; exit 1; }
exit 0
