#!/bin/sh
# The credits screen in the real game, from the demo screen's "Credits" button:
#  - the first page's letters show in the middle of the screen (bright letter pixels read back
#    over the dark background) once they have flown in, and the butler stands at the lower left;
#  - a click fades the screen out and its layer closes, once;
#  - no error lines, and the game stops in order.
# Frames from the button's click on are slowed past the game's longest step (0.1 s), so that frames
# count screen time on any machine: the screenshot 35 frames after the click is 3.5 s into the
# first page (the letters have arrived by 3 s and leave from 5 s).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
# The loading screen, the menu's demo button, then "Credits" (x 560..759, y 500..563 from the bottom).
export QD_TEST_CLICK="$TO_DEMO_SCREENS;660,68"
LUA_STEPS="10:$SLOW_FRAME"
for frame in $(seq 11 70); do LUA_STEPS="$LUA_STEPS|$frame:$SLOW_FRAME"; done
export QD_TEST_LUA="$LUA_STEPS"
export QD_SCREENSHOTS_AT="44:$WORK/credits.png"
export QD_TEST_CLICKS_AT="55:400,300"

start_game
wait_for_files 300 "$WORK/credits.png" || fail "no screenshot of the credits"
wait_for_log_line "credits: closed" || fail "the credits' layer did not close"
sleep 1
stop_game

[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order \
    "Loading layers/credits.xml" \
    "credits: started" \
    "credits: closed" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
[ "$(grep -cF "credits: closed" "$LOG")" -eq 1 ] || fail "the credits' layer closed more than once"

if [ -e "$WORK/credits.png" ]; then
    # The first page: three lines about the middle (window rows 250..350); the background is
    # (30, 40, 60), the letters near white. The frame's border at the corner; the butler's plum
    # tailcoat (tools/demo/make-character-frames) left of his feet at (130, 40) from the bottom.
    python3 "$ROOT/tests/check_pixels.py" "$WORK/credits.png" \
        "150,250,650,350=255,255,255~70:letters" \
        "2,2=200,170,90:frame" \
        "50,100=30,40,60:background" \
        "90,480,170,560=110,20,70~30:butler" || FAILED=1
fi

[ "$FAILED" -eq 0 ] || fail_with_output
