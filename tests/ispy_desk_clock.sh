#!/bin/sh
# The level clock on the desk in the real game, in test mode (no balance values are loaded there,
# so the level has no time limit): after the clock's intro of 4/3 s (its fill unwinding while the
# desk slides in) the clock stands at nothing with its hand straight up, and the level does not end
# (test mode would go on to the next level). Slow frames (a busy script, each frame counted as the
# longest frame, 0.1 s) fix the level time of the first screenshot (frame 10: 0.9 s, mid-intro)
# and make sure that more than 4/3 s have passed before the second one.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_ispy_test_mode
slow=$SLOW_FRAME
chunks=""
frame=1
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

# The intro unwinds the fill at three quarters of a turn a second while the desk slides in (one
# second): nine slow frames (0.8 to 1 s) before the first screenshot leave a quarter to two fifths
# of the turn filled, clockwise from straight up, on a clock still short of its place. Probes at
# 0.15 of a turn (filled) and half a turn (not) tell 4/3 s from an intro of 1 s or of 2 s. The
# clock's centre is found on its row from the face's extent.
if [ -e "$QD_SCREENSHOT" ]; then
    python3 - "$QD_SCREENSHOT" "$ROOT/tests" <<'PY' || fail "the clock's intro did not unwind at 3/4 of a turn a second"
import math
import sys
sys.path.insert(0, sys.argv[2])
from check_pixels import read_png

width, height, channels, rows = read_png(sys.argv[1])
pixel = lambda x, y: tuple(rows[y][x * channels:x * channels + 3])
FACE, FILL = (245, 235, 210), (80, 170, 90)
near = lambda p, q: all(abs(a - b) <= 20 for a, b in zip(p, q))
ring = [x for x in range(0, 120) if near(pixel(x, 160), FACE) or near(pixel(x, 160), FILL)]
centre = (min(ring) + max(ring)) / 2
def at(turn):
    angle = 2 * math.pi * turn
    return pixel(round(centre + 18 * math.sin(angle)), round(160 - 18 * math.cos(angle)))
filled, empty = at(0.15), at(0.5)
print("clock centre x %.1f (47 in place); 0.15 of a turn: %s, half a turn: %s" % (centre, filled, empty))
sys.exit(0 if centre < 45 and near(filled, FILL) and near(empty, FACE) else 1)
PY
fi

[ "$FAILED" -eq 0 ] || fail_with_output
