#!/bin/sh
# The story's newspaper after a new player's first level, on a fresh user folder with "DevMode":
#  - the road to the first level (tests/shop_road.py); the typed "+" serves every customer and clicks
#    on the seats collect their money, until the level ends and the shop returns;
#  - the demo's story names the newspaper "FirstNews": right after the shop's return the hall is
#    neither dimmed nor covered by the page (read back); the page rests in the screen's middle no
#    sooner than 5 s later, and the screen around it is dimmed (read back);
#  - a click on the page sends it away: the log shows, in order, "UnFadeGarden" and
#    "EndHistoryToQuest" from the page, its "EndHistory" once it has flown out, and the script's
#    "AfterHistory" with the issue's name.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

printf '\ngameInfo:setBool("DevMode", true)\n' >>"$DATA/start.lua"
serve_level_by_keys

start_game
drive_game 780 <<'PY'
game.menu_to_level()
game.feed("keys until ISpy-level ends")
game.play_level_by_keys()
game.wait_for("GetNewspaper FirstNews")
returned = game.frame()
game.wait_taken()


def brightness(picture):
    """The mean of the hall left of the page (window x 20..219, y 120..479), panels and page aside."""
    width, height, channels, rows = picture
    total = 0
    for y in range(120, 480, 4):
        row = rows[y]
        for x in range(20, 220, 4):
            total += sum(row[x * channels:x * channels + 3])
    return total / (90 * 50 * 3)


# Times are game time, counted in frames: under the test clock a fast machine runs the game
# faster than the wall clock, and a loaded one slower.
def seconds_since_return(frame):
    return (frame - returned) / shop_road.FRAMES_PER_SECOND


path, before = game.shot()
taken = seconds_since_return(game.frame())
if taken > 4.0:
    sys.exit("%.1f s of game time passed for a screenshot: the page's delay cannot be told" % taken)
if game.newspaper_page_shown(before):
    sys.exit("the page is there at once")
shutil.copy(path, os.path.join(work, "returned.png"))
shown = game.shoot_until(game.newspaper_page_shown, "the newspaper's page")
after = seconds_since_return(game.shot_frame)
shutil.copy(shown, os.path.join(work, "page.png"))
print("the page rests %.1f s after the shop's return" % after)
# The page cannot rest before its 5 s delay (the picture that shows it is of a frame at least this late).
if after < 4.9:
    sys.exit("the page came %.1f s after the shop's return" % after)
# The dim comes in over 2 s from the same moment: the page waits for its click meanwhile.
game.wait_frames(int(2.5 * shop_road.FRAMES_PER_SECOND))
path, dimmed = game.shot()
shutil.copy(path, os.path.join(work, "dimmed.png"))
if not game.newspaper_page_shown(dimmed):
    sys.exit("the page went before it was clicked")
ratio = brightness(dimmed) / max(brightness(before), 1.0)
print("the hall's brightness under the dim: %.2f of before" % ratio)
if ratio > 0.8:
    sys.exit("the screen around the page is not dimmed (%.2f of before)" % ratio)
game.press_until("400,300", "history: after FirstNews")
print("the page is gone")
PY
DROVE=$?
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$DROVE" -eq 0 ] || fail "the player stopped: $(tail -n 1 "$WORK/player.txt")"
cat "$WORK/player.txt"

# The shop's own "EndHistory" ends its line ("EndHistoryMode" and "EndHistoryToQuest" are others).
check_log_order \
    "menu: new player Player 1" \
    "ispy: level begins" \
    "ispy: level over" \
    "shop: StartHall 2" \
    "GetNewspaper FirstNews" \
    "Shop: UnFadeGarden" \
    "Shop: EndHistoryToQuest" \
    "Shop: EndHistory</" \
    "history: after FirstNews" \
    "Application shutdown!"
# With "DevMode" the loading screen asks for the debug layer "DebugLayer", which the demo does not
# define: that one error line is expected.
ERRORS=$(grep -oF "ERROR" "$LOG" 2>/dev/null | wc -l)
[ "$ERRORS" -gt "$(grep -oF "DebugLayer" "$LOG" 2>/dev/null | wc -l)" ] && fail "log.htm has error lines"

[ "$FAILED" -eq 0 ] || fail_with_output
exit 0
