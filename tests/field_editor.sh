#!/bin/sh
# The level editor in the real game, with "DevMode" and "TEST_ISPY_MODE" on: the first demo level
# opens built from its level file; F2 (sent by a test script) switches the field to edit mode.
# The log shows edit mode with the first object selected; the second screenshot shows the grey
# side panel left of the scene, where the first one showed the desk.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_ispy_test_mode
# Two clicks on the desk put the first screenshot at frame 13; F2 at frame 20; the second
# screenshot is taken at frame 30.
export QD_TEST_LUA='20:GUI:getLayer("ISpyField"):getWidget("ISpyField"):AcceptMessage(Message("KeyPress", "-113"))'
take_two_screenshots "60,300;60,310" 180

check_log_order \
    "ISpy-level started: bufet2" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Test script at frame 20" \
    "Edit mode on: " \
    "Screenshot saved: $QD_SCREENSHOT2" \
    "Application shutdown!"
grep -qE "ISpyField: |ISpyWidget: " "$LOG" 2>/dev/null && fail "log.htm has an assertion report of the level"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

# Window pixels right of the toolbar's columns, left of the scene.
if [ -e "$QD_SCREENSHOT" ]; then
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT" "145,300=90,60,40:desk" || FAILED=1
fi
if [ -e "$QD_SCREENSHOT2" ]; then
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" "145,300=100,100,100:side panel" || FAILED=1
fi

[ "$FAILED" -eq 0 ] || fail_with_output
