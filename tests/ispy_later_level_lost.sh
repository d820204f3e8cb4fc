#!/bin/sh
# A later hidden-object level lost by waiting, on a fresh user folder without "DevMode", played by
# mouse alone (only the game clock runs faster, QD_TEST_TIME_FACTOR):
#  - before the start, the player "Waiter" is made with two levels behind him, the estate's first
#    purchase bought and the idle player's hint tip seen (it shows on a first level; while a tip is
#    on screen the clock stands still); nothing is sent to the game after the start;
#  - the loading screen's click, the menu's "Play", the shop's main menu and the estate's "Play"
#    open his third level (the first iteration list's level 2, "Buffet"), and its start button
#    begins it; then the player serves nobody: the customers lose their hearts and go, the clock's
#    warning sounds and the time runs out ("end level" from the clock);
#  - the banner over the scene says so ("Level lost", not "Level complete!"), and the statistics
#    sheet too: its line "Level lost" is read back on screen under its title;
#  - presses on the desk close the statistics screen as a player would; the level counts as not
#    passed: the shop returns, the level counters stay as they were, the lost level's variant is
#    kept for the next level, and the estate's "Play" starts that variant once more.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

player_at_level Waiter 10000000000000000000 2 2 Buffet
# The stories of his two levels are behind him (the paper, the first quest's film and its reward;
# the quest's own mark is left out, so that the dog, which it brings, stays away as before): the
# shop tells a level's story once, and a lost level comes back with the level number of the last
# one won.
printf 'for _, s in ipairs({"FirstNews", "Quest1Start", "Quest1Rewarded"}) do gameInfo:SetShowHistory(s) end\n' >>"$DATA/start.lua"
printf 'gameInfo:Save()\n' >>"$DATA/start.lua"
export QD_TEST_TIME_FACTOR=20
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
python3 - "$ROOT" "$LOG" "$QD_TEST_CLICK_FEED" "$PID" "$WORK" "$SAVED" >"$WORK/player.txt" 2>&1 <<'PY'
import os, shutil, sys, time
root, log_path, feed_path, pid, work, saved = sys.argv[1:7]
sys.path.insert(0, os.path.join(root, "tests"))
import shop_road

game = shop_road.Game(root, log_path, feed_path, work, int(pid), 780)
game.menu_to_level()
# Nobody is served: the clock ends the level.
game.wait_for("ISpy-level ends")
print("the level ended")
# The sheet says the level is lost: the light letters of its line under the title (data/Statistics.xml,
# "LevelLost" at (80, 250) from the sheet's origin (400, 120), centred) on the sheet's dark paper.
def lost_line(picture):
    width, height, channels, rows = picture
    return sum(1 for y in range(222, 239) for x in range(400, 560)
               if sum(rows[y][x * channels:x * channels + 3]) >= 500)
sheet = game.shoot_until(lambda p: lost_line(p) >= 60, "the sheet's line that the level is lost")
shutil.copy(sheet, os.path.join(work, "lost_sheet.png"))
print("the sheet says the level is lost")
# The saved game as it stood before the level was over: the one written then must differ (its game
# time at least has moved on), or an old saved game would pass for it.
def saved_bytes():
    try:
        with open(saved, "rb") as f:
            return f.read()
    except OSError:
        return b""
before = saved_bytes()
# The statistics screen closes on presses on the desk, left of the scene.
while "ispy: level over" not in game.log:
    game.check_running("the level's end")
    if game.taken():
        game.click("102,470")
    time.sleep(0.3)
    game.poll()
game.wait_for("shop: back from the level")
after = saved_bytes()
while after == before or b"Waiter" not in after or not after.rstrip().endswith(b">"):
    game.check_running("the saved game written as the level was over")
    time.sleep(0.05)
    after = saved_bytes()
with open(os.path.join(work, "saved_after_loss.xml"), "wb") as f:
    f.write(after)
print("back in the shop")
# The estate idle for a minute of game time (three seconds of frames here) hides its panels: a click
# then only brings them back, so the next one comes well within that minute.
game.press_until(shop_road.ESTATE_PLAY, "shop: next level", 2, retry=2.0)
game.wait_for("ispy: level started", 2)
print("the level again")
PY
DROVE=$?
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$DROVE" -eq 0 ] || fail "the player stopped: $(tail -n 1 "$WORK/player.txt")"

check_log_order \
    "ISpy-level started: bufet2" \
    "ispy: level begins" \
    "ISpy-level ends: Buffet" \
    "The lost level's variant Buffet comes again" \
    "ispy: level over, next Buffet" \
    "shop: back from the level" \
    "Application shutdown!"
# The estate's "Play" twice: into the level, and into it again after the loss.
[ "$(grep -oF "shop: next level" "$LOG" | wc -l)" -eq 2 ] || fail "the estate's Play did not lead into the level twice"
# The clock ended it: nobody was served, and the second start is the same level again.
grep -qF "Find Item" "$LOG" && fail "a customer was served"
grep -qF "ISpy-level banner: Level lost" "$LOG" ||
    fail "the lost level's banner: $(grep -oF "ISpy-level banner: [A-Za-z !]*" "$LOG" | head -n 1)"
[ "$(grep -oF "ISpy-level started: bufet2" "$LOG" | wc -l)" -eq 2 ] ||
    fail "the lost level did not start again: $(grep -oF "ISpy-level started: [a-z0-9]*" "$LOG" | tr '\n' ' ')"
# A lost level advances no counter.
if [ -f "$WORK/saved_after_loss.xml" ]; then
    for pair in "LevelNumber=2" "AbsoluteLevelNumber=2"; do
        name=${pair%%=*}
        value=${pair#*=}
        grep -E "name=\"$name\"" "$WORK/saved_after_loss.xml" | grep -qE "value=\"$value\"" ||
            fail "the saved game after the loss lacks $name = $value: $(grep -E "name=\"$name\"" "$WORK/saved_after_loss.xml")"
    done
else
    fail "no saved game after the loss"
fi
grep -qF "ERROR" "$LOG" && fail "log.htm has error lines"

[ "$FAILED" -eq 0 ] || fail_with_output
