#!/bin/sh
# The story film's name screen has ways out besides a typed name, by mouse and by keys:
#  - first run: the demo's "Story", the film's "Skip" sign, then Escape leaves the name screen and
#    the demo screen is back; "Story" and "Skip" again, and the name screen's "Back" sign (seen on
#    the screenshot, left of "OK") leaves it too, and "Story" opens the film once more; no player
#    is made;
#  - second run: the name screen's Enter with no name typed makes the first free name, "Player 1",
#    and closes the story: "Story" opens it again.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

# Window pixels from the top-left: the demo's "Story" (logical 560..759, 200..263), the film's skip
# sign (centred at logical 737, 580), the name screen's "Back" (centred at logical 200, 126, the
# mirror of "OK" at 600, 126) and a point on its wood (tools/demo/make-demo-pictures' sign:
# 96 x 40, rim 3, wood 150,100,50).
export STORY="660,368" SKIP="737,20" BACK="200,474" BACK_WOOD="158,468"
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

# The loading screen, the menu's button to the demo screens, then "Story" and "Skip".
to_name_screen_py() {
    cat <<'PY'
def to_demo_screen():
    game.wait_for("First frame drawn")
    game.press_until("400,300", "loading: handler got StartCross")
    game.wait_for("menu: handler got Layer Init")
    game.press_until("400,318", "menu: handler got demo press")


def to_name_screen(count):
    game.press_until(os.environ["STORY"], "story: movie started", count)
    game.press_until(os.environ["SKIP"], ">story: name screen<", count)
PY
}

export QD_TEST_KEYS="0:Escape"
start_game
{
    to_name_screen_py
    cat <<'PY'
to_demo_screen()
to_name_screen(1)
game.feed("keys until story: name screen left")
game.wait_for("story: name screen left")
# The demo screen is back: its "Story" opens the film again.
to_name_screen(2)
# The name screen fades in over half a second: its "Back" sign shows in full once it has.
game.shoot_until(lambda p: game.near(p, tuple(map(int, os.environ["BACK_WOOD"].split(","))), (150, 100, 50), 12),
                 "the name screen's Back sign")
shutil.copy(os.path.join(work, "road%d.png" % game.shots), os.path.join(work, "name_screen.png"))
game.press_until(os.environ["BACK"], ">story: name screen left<", 2)
game.press_until(os.environ["STORY"], "story: movie started", 3)
print("left twice")
PY
} | drive_game 300 || { cat "$WORK/player.txt"; fail "the name screen was not left by Escape and Back"; }
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order \
    ">story: name screen<" \
    "Test key Escape" \
    ">story: name screen left<" \
    "Test click at $BACK" \
    "Application shutdown!"
[ "$(grep -o ">story: name screen left<" "$LOG" | wc -l)" -eq 2 ] || fail "the name screen was not left twice"
grep -qF "story: new player" "$LOG" && fail "leaving the name screen made a player"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
if [ -n "${QD_KEEP_SHOTS:-}" ] && [ -e "$WORK/name_screen.png" ]; then cp "$WORK/name_screen.png" "$QD_KEEP_SHOTS"/; fi

# The second run: Enter on the empty name.
[ "$FAILED" -eq 0 ] || fail_with_output
rm -f "$LOG" "$WORK/road"*.png
: >"$QD_TEST_CLICK_FEED"
export QD_TEST_KEYS="0:Return"
start_game
{
    to_name_screen_py
    cat <<'PY'
to_demo_screen()
to_name_screen(1)
game.feed("keys until story: new player")
game.wait_for("story: new player Player 1")
game.press_until(os.environ["STORY"], "story: movie started", 2)
print("a free name")
PY
} | drive_game 300 || { cat "$WORK/player.txt"; fail "Enter on the empty name did not go on"; }
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order ">story: name screen<" "Test key Return" "story: new player Player 1" "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
grep -qF '<Player name="Player 1"' "$SAVED" 2>/dev/null || fail "the saved game lacks Player 1"

[ "$FAILED" -eq 0 ] || fail_with_output
