#!/bin/sh
# Starts the game on the demo data with offscreen video and a private user folder, two test clicks
# and a screenshot, then checks the whole road of a screen:
#  - the layer file is loaded and its include script runs before the layer exists;
#  - Screen:pushLayer uploads the layer's resource group, then hands the Lua handler "Init";
#  - the first click reaches the "Widgets" button of the first screen, whose messages reach the
#    handler, which shows the widget screen;
#  - the second click reaches the check box of the widget screen, whose messages reach that
#    layer's handler, which asks the box for its state;
#  - the screenshot shows every widget of the widget screen drawn;
#  - the game still stops in order on SIGTERM.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
# The loading screen (a click once loading has finished), the menu's button to the demo screens (x 300..499, y 250..313), then the "Widgets" button's
# centre, in window pixels from the top-left corner (the button's
# layer-file rectangle is x 300..499, y 200..263 counted from the bottom of the 800x600 screen),
# then the widget screen's check box (x 20..59, y 440..479).
export QD_TEST_CLICK="$TO_DEMO_SCREENS;400,368;40,140"
export QD_SCREENSHOT="$WORK/screen.png"

start_game

# The screenshot comes after the clicks' frames; up to 120 s for a slow (sanitizer) start on a loaded machine.
wait_for_files 120 "$QD_SCREENSHOT"
stop_game

[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "Loading layers/demo.xml" \
    "demo: include script ran" \
    "Automatic upload group: Demo" \
    "menu: handler got demo press" \
    "demo: handler got Layer Init" \
    "Test click at 400,368" \
    "demo: handler got widgets down" \
    "demo: handler got widgets press" \
    "demo: widgets got Layer Init 0" \
    "Test click at 40,140" \
    "demo: widgets got check Change 0" \
    "demo: widgets got check On 0" \
    "demo: check box is 1" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Application shutdown!"
# One click, two messages: the handler saw the button go down and be pressed, nothing more.
[ "$(grep -oF "demo: handler got widgets" "$LOG" 2>/dev/null | wc -l)" = 2 ] || fail "the handler did not get exactly two messages from the button"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

if [ -e "$QD_SCREENSHOT" ]; then
    # The widget screen over the first one: colours of the pictures that tools/demo/make-demo-pictures
    # draws and of the layer file's solid rectangle.
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT" \
        "780,300=40,50,70:solid rectangle" \
        "30,68=235,150,60:smooth button" \
        "260,68=235,150,60:classic button" \
        "25,125=60,200,90:check box, on" \
        "300,142=240,160,40:slider, filled half" \
        "420,142=70,70,80:slider, empty half" \
        "560,138=60,180,60:progress bar, filled" \
        "680,138=30,30,40:progress bar, empty" \
        "560,260=150,80,180:panel" \
        "615,220=40,50,70:panel, transparent corner" \
        "25,300=220,180,60:stretch box, border" \
        "170,290=90,60,30:stretch box, centre" \
        || FAILED=1
else
    fail "no screenshot was written"
fi

[ "$FAILED" -eq 0 ] || fail_with_output
