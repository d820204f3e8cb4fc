#!/bin/sh
# The showcase level in test mode: every kind of scene object in one room. The level loads from its
# file with no assertion report, and the screenshot shows each object with a probe (the generator's
# probe file) in its colour and the room in its gaps.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_ispy_test_mode
export QD_TEST_LUA="$SHOWCASE_LUA"
# Two clicks on the desk (no miss there) put the first screenshot at frame 13, after the switch.
take_two_screenshots "60,300;60,310" 180

check_log_order \
    "ISpy-level started: bufet2" \
    "Test script at frame 3" \
    "ISpy-level started: showcase" \
    "Level showcase: " \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Application shutdown!"
grep -qE "ISpyField: |ISpyWidget: |SceneObject" "$LOG" 2>/dev/null && fail "log.htm has an assertion report of the level"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

if [ -e "$QD_SCREENSHOT" ]; then
    tr '\n' '\0' <"$DATA/levels/showcase_probes.txt" | xargs -0 python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT" \
        >"$WORK/probes.txt" || { cat "$WORK/probes.txt"; FAILED=1; }
fi

[ "$FAILED" -eq 0 ] || fail_with_output
