#!/bin/sh
# The collector's letter after a sixth level, on a fresh user folder with "DevMode" (the hall under
# the shop, a player with one purchase so that no welcome tutorial waits first, and the design
# tutorial, due from the fourth level on, behind him). The first level's
# end in the real game is covered by the newspaper's test (shop_newspaper_after_first_level.sh); here
# a script sets the level count to 6 and sends the shop's refresh after a level (ShopAfterLevel):
#  - the demo's story names the letter "Collector1": the small envelope is not there at first, then
#    flies in to its place at the top right (read back) and the shop hears "LetterStand";
#  - by then the saved game on disk, all that a SIGKILL would leave, already holds the letter as
#    told: the shop saved as the story started, so a kill does not tell it again;
#  - a click on it opens the envelope: the page reads upright (the paper's red marker at its top-left,
#    its blue bar along its bottom, read back);
#  - the page's close button folds it away: the log shows the shop's "EndHistory", the letter's
#    "FinishLetter" with the content's name to the hall, and the script's "AfterHistory".
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_shop_over_hall Reader
export QD_TEST_LUA="30:$(story_told_before 6)gameInfo:ShowHint(\"TrainDesign1\") gameInfo:setLocalInt(\"AbsoluteLevelNumber\", 6) ShopAfterLevel()"
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
python3 - "$ROOT" "$LOG" "$QD_TEST_CLICK_FEED" "$PID" "$WORK" "$SAVED" >"$WORK/reader.txt" 2>&1 <<'PY'
import os, shutil, sys, time
root, log_path, feed_path, pid, work, saved = sys.argv[1:7]
sys.path.insert(0, os.path.join(root, "tests"))
import shop_road

game = shop_road.Game(root, log_path, feed_path, work, int(pid), 360)
# The small envelope (48 x 32, tools/demo/make-letter-pictures) stands with its top-left at
# (717, 66) in window pixels; its paper left of the flap's edge. The page (512 x 384) lies at
# x 144..655, y 109..492; its close button's middle at (400, 448). The shop's dim darkens the page.
ENVELOPE_PAPER = (725, 91)
ENVELOPE = (236, 222, 186)
CLOSE = "400,448"

def pixel(picture, point):
    width, height, channels, rows = picture
    x, y = point
    return tuple(rows[y][x * channels:x * channels + 3])

def red(picture, point):
    r, g, b = pixel(picture, point)
    return r > 100 and g < 60 and b < 60

def blue(picture, point):
    r, g, b = pixel(picture, point)
    return b > 100 and r < 60 and g < 80

def upright(picture):
    return (red(picture, (165, 129)) and blue(picture, (300, 484))
            and not red(picture, (165, 469)) and not blue(picture, (300, 115)))

game.wait_for("shop: StartHall")
path, before = game.shot()
if game.near(before, ENVELOPE_PAPER, ENVELOPE, 12):
    sys.exit("the envelope stands in its place before it flew in")
game.wait_for("Shop: LetterStand")
arrived = game.shoot_until(lambda p: game.near(p, ENVELOPE_PAPER, ENVELOPE, 12), "the envelope in its place")
shutil.copy(arrived, os.path.join(work, "envelope.png"))
print("the envelope stands")
if os.path.exists(saved):
    shutil.copy(saved, os.path.join(work, "at_letter.xml"))
opened = game.shoot_until(upright, "the page upright",
                          act=lambda: None if "Shop: StartLetter" in game.log else game.click("741,82"), every=4.0)
shutil.copy(opened, os.path.join(work, "page.png"))
print("the page reads upright")
game.press_until(CLOSE, "Letter: FinishLetter", retry=4.0)
game.wait_for("history: after Collector1")
print("closed")
PY
DROVE=$?
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$DROVE" -eq 0 ] || fail "the reader stopped: $(tail -n 1 "$WORK/reader.txt")"

# The shop's own "EndHistory" ends its line (its "EndHistoryMode" at the start is another message).
check_log_order \
    "shop: StartHall 0" \
    "StartLetter Collector1" \
    "Shop: LetterStand" \
    "Shop: StartLetter" \
    "Shop: UnFadeGarden" \
    "Shop: EndHistory</" \
    "Letter: FinishLetter Collector1 sent to the hall" \
    "Application shutdown!"
grep -qF "history: after Collector1" "$LOG" || fail "the script's AfterHistory did not get the letter"
grep -qF '<History name="Collector1"' "$WORK/at_letter.xml" 2>/dev/null ||
    fail "while the letter showed, the saved game (what a kill leaves) did not hold it as told"
grep -qF "ERROR" "$LOG" && { grep -F "ERROR" "$LOG" | head -5; fail "log.htm has error lines"; }

[ "$FAILED" -eq 0 ] || fail_with_output
exit 0
