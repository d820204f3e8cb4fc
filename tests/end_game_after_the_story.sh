#!/bin/sh
# The end game closes the story, and the player goes on after its credits, by mouse alone without
# "DevMode" (only the game clock runs faster), in two runs on saved games made before the start:
#  1. "Finisher", from a saved game already past the end (every purchase bought, the end game done:
#     its credits started, which marks the history "EndGameEffects" and sets "QueryResetGame"; the
#     collector's story not yet told): the estate comes with its panels and no end game, and its
#     "Play" leads on to a level;
#  2. "Storyteller", every purchase bought and the story told up to the collector's call: the
#     estate comes and the end game waits; his eighth level, served by mouse, brings the
#     collector's film, and only at its end does the end game start: the butler's closing dialogue
#     clicked through, the end-game panel's "Continue", the credits; a click ends the credits, and
#     the estate's panels come back: its "Play" leads on to the next level.
# Checked: the order of these steps in the log, no end game in the first run, and no error line.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
cp "$DATA/start.lua" "$WORK/start.lua"
export QD_TEST_TIME_FACTOR=2
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"

# Runs the game with the Python player read from standard input; its log is kept as $WORK/log_$1.htm.
#   play_run NAME
play_run() {
    : >"$QD_TEST_CLICK_FEED"
    rm -f "$QD_TEST_CLICK_FEED.frame" "$LOG" "$SAVED"
    start_game
    drive_game 1500
    PLAYED=$?
    stop_game
    cp "$LOG" "$WORK/log_$1.htm" 2>/dev/null
    [ "$STATUS" -eq 0 ] || fail "$1: exit status $STATUS"
    [ "$PLAYED" -eq 0 ] || fail "$1: the player stopped: $(tail -n 1 "$WORK/player.txt")"
    for text in "ERROR" "LUA: Error"; do
        grep -qF "$text" "$LOG" 2>/dev/null && { sed -e 's/<BR>/\n/g' "$LOG" | grep -F "$text" | head -n 5; fail "$1: log.htm has \"$text\""; }
    done
}

# 1. Past the end: the estate's "Play" is there.
player_with_everything Finisher 5 "$STORY_QUESTS" \
    'gameInfo:SetShowHistory("EndGameEffects") gameInfo:setLocalBool("QueryResetGame", true)'
play_run past_the_end <<'PY'
game.menu_to_estate()
game.press_until(shop_road.ESTATE_PLAY, "shop: next level")
print("the estate's Play leads on")
PY
check_log_order "shop: to the estate" "shop: next level"
for text in "Dialogue started: EndGame" "the end game waits"; do
    grep -qF "$text" "$LOG" 2>/dev/null && fail "past the end: log.htm has \"$text\""
done

# 2. The story's last part first, then the end game, its credits and the estate again.
player_with_everything Storyteller 7 "$STORY_QUESTS, \"Collector1\", \"PhoneCollector\"" ''
play_run story_first <<'PY'
game.play_level_by_mouse(os.path.join(work, "gamedata"), unknown_order="skip", show_orders=False)
game.wait_for("history: after CollectorMovie")
print("the collector's film is over")
game.wait_for("Dialogue started: EndGame")
game.wait_frames(60)
game.press_until("400,300", "Dialogue over: EndGame", retry=4.0)
game.wait_for("Shop: InEndGamePanel")
game.wait_frames(120)
game.press_until(shop_road.END_GAME_CONTINUE, "shop: ContinueEndGame in state", retry=4.0)
game.wait_for("credits: started")
game.wait_frames(180)
game.press_until("400,300", "credits: closed", retry=4.0)
print("the credits are over")
game.press_until(shop_road.ESTATE_PLAY, "shop: next level", game.log.count("shop: next level") + 1, retry=4.0)
print("the estate's Play leads on after the credits")
PY
# The film's end starts the end game (the script hears of the film's end just after).
check_log_order "shop: to the estate" "the end game waits until the story is told" "ispy: level over" \
    "StartMult CollectorMovie" "ends: EndHistoryMode" "Dialogue started: EndGame" "Dialogue over: EndGame" \
    "Shop: InEndGamePanel" "shop: ContinueEndGame in state" "StartCreditsFunc" "credits: started" "credits: closed" \
    "shop: back to the estate after the credits"
python3 - "$LOG" <<'PY' || fail "the estate's Play did not lead on after the credits"
import sys
log = open(sys.argv[1], encoding="utf-8", errors="replace").read()
sys.exit(0 if log.find("shop: next level", log.find("credits: closed")) > 0 else 1)
PY

[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; sed -e 's/<BR>/\n/g' "$LOG" | sed -e 's/<[^>]*>//g' | tail -n 60; exit 1; }
exit 0
