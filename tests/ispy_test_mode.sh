#!/bin/sh
# Test mode of the hidden-object level in the real game, with "DevMode" and "TEST_ISPY_MODE" on:
# the level layer opens on the first level of "Levels.xml", "bufet2", built from its level file;
# F9 (sent by a test script) flips to "kitchen6". Each screenshot is checked at the probe pixels
# the level generator wrote: on every findable object its colour, and in each transparent gap of a
# picture the room behind it. The log holds both loads and no assertion report.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_ispy_test_mode
# Two clicks on the desk (no miss there) put the first screenshot at frame 13; F9 at frame 20; the
# second screenshot is taken at frame 30.
export QD_TEST_LUA='20:GUI:getLayer("ISpyField"):getWidget("ISpyField"):AcceptMessage(Message("KeyPress", "-120"))'
take_two_screenshots "60,300;60,310" 180

check_log_order \
    "Level settings read: ISpySettings.xml" \
    "ISpy-level started: bufet2" \
    "Level bufet2: 59 objects, 27 orders" \
    "ispy: level started" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Test script at frame 20" \
    "ISpy-level started: kitchen6" \
    "Level kitchen6: 59 objects, 26 orders" \
    "Screenshot saved: $QD_SCREENSHOT2" \
    "Application shutdown!"
grep -qE "ISpyField: |ISpyWidget: " "$LOG" 2>/dev/null && fail "log.htm has an assertion report of the level"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

probes() {
    tr '\n' '\0' <"$DATA/levels/$1_probes.txt" | xargs -0 python3 "$ROOT/tests/check_pixels.py" "$2"
}
if [ -e "$QD_SCREENSHOT" ]; then
    probes bufet2 "$QD_SCREENSHOT" >"$WORK/probes1.txt" || { cat "$WORK/probes1.txt"; FAILED=1; }
fi
if [ -e "$QD_SCREENSHOT2" ]; then
    probes kitchen6 "$QD_SCREENSHOT2" >"$WORK/probes2.txt" || { cat "$WORK/probes2.txt"; FAILED=1; }
fi

[ "$FAILED" -eq 0 ] || fail_with_output
