#!/bin/sh
# Starts the game on the demo data with offscreen video and a private user folder, a test click on
# the menu's button to the demo screens, one on the demo button and a screenshot, then checks the
# whole road of a screen:
#  - a click on the loading screen leads to the menu, whose button opens the demo screen;
#  - the layer file is loaded and its include script runs before the layer exists;
#  - Screen:pushLayer uploads the layer's resource group, then hands the Lua handler "Init";
#  - the click reaches the button, whose message reaches the handler (which turns the button green);
#  - the handler sets the caption's variable, and the caption shows "Presses: 1" after the click;
#  - the screenshot shows the background picture, the green button, the caption's yellow text (its
#    words and, on their right, the variable's value) and the streaming animation's
#    half-transparent shadow (its frames are JPEG pairs: a wider tolerance);
#  - the skinned 3-D arms play their animation (the second blended by its own shader program):
#    they move between the two screenshots;
#  - the game still stops in order on SIGTERM.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
# A click on the loading screen once loading has finished, the menu button's centre (its
# layer-file rectangle is x 300..499, y 250..313), then the demo
# button's (x 300..499, y 100..163), in window pixels from the top-left corner (layer files count y
# from the bottom of the 800x600 screen).
export QD_TEST_CLICK="$TO_DEMO_SCREENS;400,467"
export QD_SCREENSHOT="$WORK/screen.png"
export QD_SCREENSHOT2="$WORK/screen2.png"

start_game

# The screenshot comes after the click's frames; up to 60 s for a slow (sanitizer) start.
wait_for_files 60 "$QD_SCREENSHOT" "$QD_SCREENSHOT2"
stop_game

[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "Loading layers/demo.xml" \
    "demo: include script ran" \
    "Automatic upload group: Demo" \
    "menu: handler got Layer Init" \
    "Test click at 400,318" \
    "menu: handler got demo press" \
    "demo: handler got Layer Init" \
    "demo: caption shows Presses: 0" \
    "Test click at 400,467" \
    "demo: handler got play down" \
    "demo: handler got play press" \
    "demo: caption shows Presses: 1" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Application shutdown!"
# One click, two messages: the handler saw the button go down and be pressed, nothing more.
[ "$(grep -oF "demo: handler got play" "$LOG" 2>/dev/null | wc -l)" = 2 ] || fail "the handler did not get exactly two messages from the button"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
# The start script reached the sound manager ("Sound"): the music track plays.
grep -qF "demo: music started" "$LOG" 2>/dev/null || fail "log.htm lacks: demo: music started"
grep -qF "DemoModel: demo_arm plays" "$LOG" 2>/dev/null || fail "log.htm lacks: DemoModel: demo_arm plays"
grep -qF 'drawn by "demo_arm_bands"' "$LOG" 2>/dev/null || fail "log.htm lacks the banded arm's shader program"

if [ -e "$QD_SCREENSHOT" ]; then
    # Colours of data/textures/background.png (tools/demo/make-demo-pictures) and of the button
    # picture (235,150,60) tinted by the handler's green (100,255,100), left of its caption.
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT" \
        "3,3=230,190,80:frame" \
        "100,100=50,70,120:sky" \
        "640,120=250,220,120:sun" \
        "100,450=50,130,70:ground" \
        "100,430=44,118,62:ground stripe" \
        "796,596=230,190,80:frame" \
        "320,467=92,150,24:green button" \
        "302,440=50,130,70:button corner" \
        "668,530=37,83,48~10:ball shadow" \
        "520,345,650,390=225,235,45:caption words" \
        "660,345,690,390=225,235,45:caption value" \
        || FAILED=1
    # The fire (a particle system at 140,150 from the bottom-left) moves between the two shots.
    python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT" "$QD_SCREENSHOT2" 100,330,180,450 "fire" || FAILED=1
    # The 3-D arm (from 150,500 from the bottom-left, 240 pixels long) waves: its far half moves.
    python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT" "$QD_SCREENSHOT2" 250,20,420,200 "waving arm" || FAILED=1
    # The second arm (from 470,560, 150 pixels long), blended by its own shader program, waves too.
    python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT" "$QD_SCREENSHOT2" 520,0,640,110 "banded arm" || FAILED=1
else
    fail "no screenshot was written"
fi

[ "$FAILED" -eq 0 ] || fail_with_output
