#!/bin/sh
# The demo's stories after the seventh and the eighth level, in two runs on a fresh user folder with
# "DevMode" (the hall under the shop, a player with one purchase so that no welcome tutorial waits
# first); a script sets the level count and sends the shop's refresh after a level (ShopAfterLevel):
#  1. after the seventh level the butler takes the collector's call "PhoneCollector" and the shop's
#     skip-history panel comes in; a click on its button skips the call: the shop gets
#     "SkipHistoryButtonPress" and the script's "SkipHistory" gets the call's name;
#  2. after the eighth level the story movie "CollectorMovie" plays on the movie screen under the
#     shop; its end closes the screen and ends the shop's story: "EndHistoryMode", then the
#     script's "AfterHistory" with the movie's name, and the shop is back in the estate;
#  3. the same movie once more: the skip-history panel's button is seen over the playing movie (its
#     picture on screen beside the movie's hill), and a click on it skips the story: the shop gets
#     "SkipHistoryButtonPress", the script's "SkipHistory" gets the movie's name and the movie
#     screen closes without the movie's own end reaching the shop.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_shop_over_hall Listener
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"

# Plays the story after level $1 with the Python steps $2 (given game, a shop_road.Game).
story_after_level() {
    : >"$QD_TEST_CLICK_FEED"
    rm -rf "$XDG_DATA_HOME/Quorvel Entertainment"
    export QD_TEST_LUA="30:$(story_told_before "$1")gameInfo:setLocalInt(\"AbsoluteLevelNumber\", $1) ShopAfterLevel()"
    start_game
    printf '%s\n' "$2" | drive_game 300
    DROVE=$?
    stop_game
    cp "$WORK/player.txt" "$WORK/story$1.txt"
    cp "$LOG" "$WORK/log$1.htm" 2>/dev/null
    [ "$STATUS" -eq 0 ] || fail "level $1: exit status $STATUS"
    [ "$DROVE" -eq 0 ] || fail "level $1: the player stopped: $(tail -n 1 "$WORK/story$1.txt")"
    grep -qF "ERROR" "$LOG" && { grep -F "ERROR" "$LOG" | head -5; fail "level $1: log.htm has error lines"; }
}

# 1. The call: the skip-history panel's button (the panel in at (660, 20), y up; its button's middle
# 60, 30 into it) is pressed until the script hears the skip.
story_after_level 7 '
game.wait_for("StartPhone PhoneCollector")
game.press_until("720,550", "history: skipped PhoneCollector", retry=3.0)
'
check_log_order \
    "shop: StartHall " \
    "StartPhone PhoneCollector" \
    "shop: SkipHistory in state" \
    "Shop: SkipHistoryButtonPress" \
    "Shop: EndHistory skip" \
    "history: skipped PhoneCollector" \
    "Application shutdown!"

# 2. The movie: nothing is clicked; the clip (9 s) and its closing photo end it.
story_after_level 8 '
game.wait_for("demo: story movie CollectorMovie")
game.wait_for("history: after CollectorMovie")
'
check_log_order \
    "shop: StartHall " \
    "StartMult CollectorMovie" \
    "demo: story movie CollectorMovie" \
    "demo: movie started" \
    "demo: movie Finished" \
    "demo: story movie CollectorMovie ends: EndHistoryMode" \
    "history: after CollectorMovie" \
    "Application shutdown!"
grep -qF "history: skipped CollectorMovie" "$LOG" && fail "the movie's own end counted as a skip"

# 3. The skip over the movie, at frames fixed in game time (the script starts the movie at frame 30,
# and the test clock plays it by the frames): the screenshot after frame 112 shows the panel's
# button (in its normal or hovered picture, tools/demo/make-shop-catalogue) where the phone call's
# stood, over the movie's first scene with its hill (tools/demo/make-demo-movie; the button is in
# from about frame 48, the hill shows until about frame 192); the click at frame 120 presses it.
# (Screenshots taken while the test looked at each in turn were too far apart in game time on a
# fast game beside a slow test.)
export QD_SCREENSHOTS_AT="112:$WORK/skip_over_movie.png"
export QD_TEST_CLICKS_AT="120:720,550"
story_after_level 8 '
game.wait_for("history: skipped CollectorMovie")
game.wait_for("demo: story movie CollectorMovie closed by the shop")
game.wait_for("Screenshot saved: " + os.path.join(work, "skip_over_movie.png"))
# The fill of the button, left of its caption "Skip".
SKIP = (680, 550)
BUTTON = [(70, 120, 60), (110, 170, 90)]
HILL = ((100, 520), (40, 90, 50))
picture = game.pixels.read_png(os.path.join(work, "skip_over_movie.png"))
if not any(game.near(picture, SKIP, colour, 8) for colour in BUTTON):
    sys.exit("no skip button over the playing movie after frame 112")
if not game.near(picture, *HILL, 8):
    sys.exit("the movie was not playing its first scene after frame 112")
'
unset QD_SCREENSHOTS_AT QD_TEST_CLICKS_AT
check_log_order \
    "StartMult CollectorMovie" \
    "demo: movie started" \
    "Shop: SkipHistoryButtonPress" \
    "Shop: EndHistory skip" \
    "history: skipped CollectorMovie" \
    "demo: story movie CollectorMovie closed by the shop" \
    "Application shutdown!"
grep -qF "history: after CollectorMovie" "$LOG" && fail "the skipped movie also ended as read"
grep -qF "ends: EndHistoryMode" "$LOG" && fail "the skipped movie's own end reached the shop"

[ "$FAILED" -eq 0 ] || fail_with_output
exit 0
