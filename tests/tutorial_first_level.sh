#!/bin/sh
# The tutorial on a new player's first hidden-object level, on a fresh user folder:
#  - the loading screen's click, the menu's "Play" (it makes "Player 1"), the shop's main menu's and
#    estate's "Play" and the level's start button; as the level begins its tutorial task starts and
#    shows the step "TrainISpyHello1" of "Tutorial_HO.xml" after the step's wait: the speech window
#    with Mirra beside it, read back from screenshots taken until it has come in;
#  - a click anywhere continues that step ("continueWithoutButton"); the window goes out and, with no
#    further step in the file, the tutorial ends (the step file's hide function logs it);
#  - the saved game's shown hints hold the task's done key "TrainISpyHello1", kept once the task ended.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

export QD_TEST_CLICK_FEED="$WORK/feed.txt"
: >"$QD_TEST_CLICK_FEED"

# True when the screenshot shows the speech window: the bubble's fill (tools/demo/make-shell-pictures)
# in the window's middle, right of the avatar, and Mirra's coat in her frame to its left.
# The step stands at (270, 330) facing right (Tutorial_HO.xml): its window spans x 368 and up, y 321
# and up (logical units, y up), so window pixels x 420..520, y 200..270.
window_shown() {
    python3 "$ROOT/tests/check_pixels.py" "$1" "420,200,520,270=252,246,222~4:bubble" "270,200,380,320=150,40,70~12:coat"
}

start_game
# The road to the level through the shop's main menu and estate (tests/shop_road.py).
python3 - "$ROOT" "$LOG" "$QD_TEST_CLICK_FEED" "$PID" "$WORK" >"$WORK/road.txt" 2>&1 <<'PY' ||
import os, sys
root, log_path, feed_path, pid, work = sys.argv[1:6]
sys.path.insert(0, os.path.join(root, "tests"))
import shop_road
shop_road.Game(root, log_path, feed_path, work, int(pid), 480).menu_to_level()
PY
    fail "the road to the level stopped: $(tail -n 1 "$WORK/road.txt")"
wait_for_log_line "Tutorial: step TrainISpyHello1 shown" || fail "the level's first tutorial step did not start"
# Screenshots every 20 frames of game time until the window has come in (a one-second wait, then
# about a second more), for up to 20 s of game time.
SHOWN=""
for i in $(seq 1 60); do
    echo "shot:$WORK/step$i.png" >>"$QD_TEST_CLICK_FEED"
    wait_for_files 180 "$WORK/step$i.png"
    if [ -e "$WORK/step$i.png" ] && window_shown "$WORK/step$i.png" >"$WORK/check.txt"; then
        SHOWN="$WORK/step$i.png"
        break
    fi
    wait_for_frame $(($(drawn_frame) + 20)) || break
done
[ -n "$SHOWN" ] || { cat "$WORK/check.txt"; fail "no screenshot shows the speech window of TrainISpyHello1"; }
# The step takes a click half a second after it was fully shown: one every two seconds of game time
# until it goes (a click too early only reaches the level).
DONE=""
for _ in $(seq 1 15); do
    grep -qF "Tutorial: done after TrainISpyHello1" "$LOG" 2>/dev/null && { DONE=1; break; }
    echo "420,500" >>"$QD_TEST_CLICK_FEED"
    wait_for_frame $(($(drawn_frame) + 120)) || break
done
grep -qF "Tutorial: done after TrainISpyHello1" "$LOG" 2>/dev/null && DONE=1
[ -n "$DONE" ] || fail "a click did not continue the step"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "menu: new player Player 1" \
    "ISpy-level started: bufet2" \
    "Tutorial: step TrainISpyHello1 shown" \
    "Tutorial: done after TrainISpyHello1" \
    "Application shutdown!"
grep -qF "TrainISpyHello1" "$SAVED" 2>/dev/null || fail "the saved game's shown hints lack TrainISpyHello1"
grep -qF "ERROR" "$LOG" && { grep -F "ERROR" "$LOG" | head -5; fail "log.htm has error lines"; }

[ "$FAILED" -eq 0 ] || fail_with_output
exit 0
