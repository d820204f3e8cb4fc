#!/bin/sh
# The end game survives a stop: it is done once its credits start, and only then. By mouse alone
# without "DevMode", each run started again on the saved game of the run before and continued from
# the shop's main menu ("Play"), as a player who closed the game would:
#  1. "Closer" (every purchase bought, the whole story told) continues into the estate, and the end
#     game starts: SIGTERM in the butler's closing dialogue;
#  2. continued, the end game comes again: the dialogue clicked through, the eyes close and open,
#     SIGTERM on the end-game panel;
#  3. continued, the end game comes again, played through: the panel's "Continue", the credits, a
#     click ends them, and SIGKILL in the estate after them;
#  4. continued, the estate comes with no end game, and its "Play" leads on to a level;
#  5. "Storyteller" (every purchase bought, the story told up to the collector's call) plays his
#     eighth level by mouse; the collector's film, then the end game through to its credits, and
#     SIGKILL just after they started: the saved game has the film and the end game done;
#  6. continued, the next two levels played by mouse bring neither the end game nor the film again.
# Checked: the order of each run's steps in its log, that no end game came when it should not, the
# saved games after the stops, and no error line.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
cp "$DATA/start.lua" "$WORK/start.lua"
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"

# The player's steps the runs share (read before each run's own).
cat >"$WORK/steps.py" <<'PY'
def end_game_comes():
    """Continued into the estate, the end game starts as the estate's panels would come back."""
    game.menu_to_estate()
    for _ in range(20):
        if "Dialogue started: EndGame" in game.log:
            print("the end game comes")
            return
        game.wait_frames(30)
    sys.exit("no end game after Continue into the estate")


def to_the_panel():
    """The closing dialogue clicked through; the eyes close and open, and the end-game panel comes."""
    game.wait_for("Dialogue started: EndGame")
    game.wait_frames(60)
    game.press_until("400,300", "Dialogue over: EndGame", retry=4.0)
    game.wait_for("Shop: InEndGamePanel")
    game.wait_frames(120)
    print("the end-game panel is in")


def to_the_credits():
    """The panel's "Continue": the credits start."""
    game.press_until(shop_road.END_GAME_CONTINUE, "shop: ContinueEndGame in state", retry=4.0)
    game.wait_for("credits: started")
    print("the credits started")


def no_end_game_nor_film(what):
    for text in ("Dialogue started: EndGame", "StartMult CollectorMovie"):
        if text in game.log:
            sys.exit("%s: \"%s\" again" % (what, text))
PY

# One run, $1 its name: the game started on the saved game, the Python player (the shared steps,
# then standard input) driving it to the moment of the stop, and the stop: SIGTERM, as a player
# closing the window (the game saves as it ends), or SIGKILL ($2 KILL; nothing saves). The log is
# kept as $WORK/log_$1.htm and the saved game as $WORK/saved_$1.xml; the runs after it continue
# that saved game. A run whose player could not go on ends the test: the runs after it stand on it.
#   stop_run NAME TERM|KILL
stop_run() {
    : >"$QD_TEST_CLICK_FEED"
    rm -f "$QD_TEST_CLICK_FEED.frame" "$LOG"
    start_game
    cat "$WORK/steps.py" - | drive_game 1500
    PLAYED=$?
    if [ "$2" = KILL ]; then
        kill -KILL "$PID" 2>/dev/null
        { wait "$PID"; } 2>/dev/null
    else
        stop_game
        [ "$STATUS" -eq 0 ] || fail "$1: exit status $STATUS"
    fi
    cp "$LOG" "$WORK/log_$1.htm" 2>/dev/null
    cp "$SAVED" "$WORK/saved_$1.xml" 2>/dev/null
    cp "$WORK/start.lua" "$DATA/start.lua"
    cat "$WORK/player.txt"
    for text in "ERROR" "LUA: Error"; do
        grep -qF "$text" "$LOG" 2>/dev/null && { sed -e 's/<BR>/\n/g' "$LOG" | grep -F "$text" | head -n 5; fail "$1: log.htm has \"$text\""; }
    done
    if [ "$PLAYED" -ne 0 ]; then
        fail "$1: the player stopped: $(tail -n 1 "$WORK/player.txt")"
        sed -e 's/<BR>/\n/g' "$LOG" | sed -e 's/<[^>]*>//g' | tail -n 40
        exit 1
    fi
}

# The saved game of run $1 holds, for the player $2, the history $3 with his "QueryResetGame" set
# ("yes"), or not that history ("no").
#   check_saved_end_game RUN PLAYER HISTORY yes|no
check_saved_end_game() {
    held=$(python3 - "$WORK/saved_$1.xml" "$2" "$3" <<'PY'
import sys
import xml.etree.ElementTree as ET
path, name, history = sys.argv[1:4]
try:
    players = [p for p in ET.parse(path).getroot().iter("Player") if p.get("name") == name]
except (OSError, ET.ParseError) as error:
    sys.exit("unreadable: %s" % error)
if not players:
    sys.exit("no player " + name)
told = any(h.get("name") == history for h in players[0].iter("History"))
reset = any(v.get("name") == "QueryResetGame" and v.get("value") == "1" for v in players[0].iter("DataElem"))
print("yes" if told and reset else "no" if not told else "without QueryResetGame")
PY
)
    [ "$held" = "$4" ] || fail "$1: for $2 the saved game's answer to \"$3\" is \"$held\", not \"$4\""
}

# The game's clock runs five times as fast while no level is played.
export QD_TEST_TIME_FACTOR=5
player_with_everything Closer 8 "$STORY_QUESTS, \"Collector1\", \"PhoneCollector\", \"CollectorMovie\"" ''

# 1. SIGTERM in the closing dialogue.
stop_run in_the_dialogue TERM <<'PY'
end_game_comes()
game.wait_frames(30)
PY
grep -qF "Dialogue over: EndGame" "$LOG" && fail "in_the_dialogue: the dialogue ended before the stop"
check_saved_end_game in_the_dialogue Closer EndGameEffects no

# 2. SIGTERM on the end-game panel.
stop_run on_the_panel TERM <<'PY'
end_game_comes()
to_the_panel()
PY
check_log_order "shop: to the estate" "Dialogue started: EndGame" "Dialogue over: EndGame" "Shop: InEndGamePanel"
grep -qF "StartCreditsFunc" "$LOG" && fail "on_the_panel: the credits started before the stop"
check_saved_end_game on_the_panel Closer EndGameEffects no

# 3. The end game played through, SIGKILL in the estate after the credits.
stop_run after_the_credits KILL <<'PY'
end_game_comes()
to_the_panel()
to_the_credits()
game.wait_frames(180)
game.press_until("400,300", "credits: closed", retry=4.0)
game.wait_for("shop: back to the estate after the credits")
game.wait_frames(120)
print("back in the estate after the credits")
PY
check_log_order "Dialogue started: EndGame" "Shop: InEndGamePanel" "shop: ContinueEndGame in state" \
    "Shop: the credits start; the end game is done and saved" "StartCreditsFunc" "credits: started" \
    "credits: closed" "shop: back to the estate after the credits"
[ "$(grep -oF "Dialogue started: EndGame" "$LOG" | wc -l)" -eq 1 ] || fail "after_the_credits: the end game started twice"
check_saved_end_game after_the_credits Closer EndGameEffects yes

# 4. The estate after the stop, with no end game.
stop_run done_for_good TERM <<'PY'
game.menu_to_estate()
game.press_until(shop_road.ESTATE_PLAY, "shop: next level", retry=4.0)
no_end_game_nor_film("continued after the credits")
print("the estate's Play leads on")
PY

# 5. The collector's film, the end game and SIGKILL as its credits start.
export QD_TEST_TIME_FACTOR=2
player_with_everything Storyteller 7 "$STORY_QUESTS, \"Collector1\", \"PhoneCollector\"" ''
stop_run as_the_credits_start KILL <<'PY'
game.play_level_by_mouse(os.path.join(work, "gamedata"), unknown_order="skip", show_orders=False)
game.wait_for("history: after CollectorMovie")
print("the collector's film is over")
to_the_panel()
to_the_credits()
PY
check_log_order "ispy: level over" "StartMult CollectorMovie" "Dialogue started: EndGame" "Shop: InEndGamePanel" \
    "Shop: the credits start; the end game is done and saved" "credits: started"
for story in CollectorMovie EndGameEffects; do check_saved_end_game as_the_credits_start Storyteller "$story" yes; done

# 6. Two levels more, with neither the end game nor the film.
stop_run two_levels_on TERM <<'PY'
data = os.path.join(work, "gamedata")
game.menu_to_estate()
for level in (9, 10):
    halls = game.log.count("shop: StartHall")
    game.play_level_by_mouse(data, unknown_order="skip", show_orders=False, level=None, from_estate=True)
    game.wait_for("shop: StartHall", halls + 1)
    game.wait_frames(120)
    no_end_game_nor_film("after level %d" % level)
    print("level %d played: no end game, no film" % level)
PY
[ "$(grep -oF "ispy: level over" "$LOG" | wc -l)" -eq 2 ] || fail "two_levels_on: not two levels played"

[ "$FAILED" -eq 0 ] || { sed -e 's/<BR>/\n/g' "$LOG" | sed -e 's/<[^>]*>//g' | tail -n 60; exit 1; }
exit 0
