#!/bin/sh
# The level clock on the desk in the real game, in test mode (no balance values are loaded there,
# so the level has no time limit): after the clock's intro of 4/3 s (its fill unwinding while the
# desk slides in, which the unit tests follow) the clock stands at nothing with its hand straight
# up, and the level does not end (test mode would go on to the next level). Slow frames (a busy
# script, each frame counted as the longest frame, 0.1 s) make sure that more than 4/3 s of level
# time have passed before the second screenshot.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_ispy_test_mode
slow='local t = os.clock() while os.clock() - t < 0.12 do end'
chunks=""
frame=11
while [ "$frame" -le 29 ]; do
    chunks="$chunks${chunks:+|}$frame:$slow"
    frame=$((frame + 1))
done
export QD_TEST_LUA="$chunks"
take_two_screenshots "" 240

check_log_order \
    "ISpy-level started: bufet2" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Test script at frame 29" \
    "Screenshot saved: $QD_SCREENSHOT2" \
    "Application shutdown!"
# Test mode answers "end level" with the next test level.
grep -qF "ISpy-level started: kitchen6" "$LOG" 2>/dev/null && fail "the level ended without a time limit"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

# The clock face (64 x 64) lies at (15, 407) of the desk: its centre is pixel (47, 160). The fill
# probe is 18 units from the centre, a tenth of a turn clockwise from straight up; the hand probe
# 15 units straight up.
FACE=245,235,210
HAND=30,30,30
if [ -e "$QD_SCREENSHOT2" ]; then
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" "57,146=$FACE:no fill after the intro" \
        "47,145=$HAND:hand straight up" >"$WORK/clock2.txt" || { cat "$WORK/clock2.txt"; FAILED=1; }
fi

[ "$FAILED" -eq 0 ] || fail_with_output
