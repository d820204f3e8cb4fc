#!/bin/sh
# Starts the game on the demo data with offscreen video and a private user folder, clicks "Cartoon"
# on the first screen and takes two screenshots of the layered cartoon, then checks:
#  - the cartoon screen opens, uploads its group and the cartoon starts (its script has set the
#    first scene, whose number the widget answers);
#  - the screen shows the frame picture around the cartoon's window and the dusk sky inside it
#    (tools/demo/make-demo-mult's colours);
#  - the cartoon moves: the window's contents differ between the two screenshots;
#  - no script error, and the game still stops in order on SIGTERM.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
# A click on the loading screen once loading has finished, the menu button to the demo screens,
# then the "Cartoon" button's centre (x 560..759, y 400..463 from the bottom-left), in window pixels
# from the top-left corner.
take_two_screenshots "$TO_DEMO_SCREENS;660,168" 90

check_log_order \
    "Loading layers/mult.xml" \
    "Test click at 660,168" \
    "demo: handler got cartoon press" \
    "Automatic upload group: Mult" \
    "demo: cartoon plays, scene 1" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
grep -qF "LUA" "$LOG" 2>/dev/null && fail "log.htm has a script error"

if [ -e "$QD_SCREENSHOT2" ]; then
    # The window is x 150..649, y 28..367 from the top-left; the frame lies around it.
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" \
        "40,400=90,60,110:frame" \
        "146,200=200,170,90:frame edge" \
        "760,590=90,60,110:frame, bottom right" \
        "153,31=22,31,80~12:sky, top of the window" \
        || FAILED=1
    python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT" "$QD_SCREENSHOT2" 150,28,650,368 "cartoon" || FAILED=1
else
    fail "no screenshot was written"
fi

[ -n "${QD_KEEP_SHOTS:-}" ] && cp "$QD_SCREENSHOT" "$QD_SCREENSHOT2" "$QD_KEEP_SHOTS"/
[ "$FAILED" -eq 0 ] || fail_with_output
