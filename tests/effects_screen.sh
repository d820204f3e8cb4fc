#!/bin/sh
# The demo's particle effects in the real game: the start script loads the effect files (XML of
# versions 2 and 1, and the burst from its binary twin only: the copy's burst.xml is removed), the
# screen's handler adds them to pictureless panels, and the screenshots show them move. The comet is
# one dot drifting right at 200 units a second, so its place tells how long its effect has run:
#  - shown:  between the screenshots of frames 16 and 30 it moves on (14 frames of at least 10 ms);
#  - hidden: its panel is hidden from frame 17 to frame 30 (a test script at the start of those
#            frames' updates), so its effect is advanced once, by the frame-17 update that follows
#            the frame-16 drawing, and frozen afterwards: it moves at most one frame's 0.1 s step.
#   effects_screen.sh GAME ROOT shown|hidden
set -u
GAME=$1
ROOT=$2
MODE=$3
. "$ROOT/tests/game_test_lib.sh"
need_python3
rm -f "$DATA/effects/burst.xml"
# A click on the loading screen once loading has finished, the menu's button to the demo screens,
# then a press on the demo button, which sets off the burst (the first screenshot comes seven frames
# after the last click: frame 16).
export QD_TEST_CLICK="$TO_DEMO_SCREENS;400,467"
export QD_SCREENSHOT="$WORK/screen.png"
export QD_SCREENSHOT2="$WORK/screen2.png"
COMET='GUI:getLayer("DemoScreen"):getWidget("comet")'
if [ "$MODE" = hidden ]; then
    export QD_TEST_LUA="17:$COMET:setVisible(false)|30:$COMET:setVisible(true)"
fi

start_game
wait_for_files 60 "$QD_SCREENSHOT" "$QD_SCREENSHOT2"
stop_game

[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order \
    "demo: handler got Layer Init" \
    "demo: effects started" \
    "demo: handler got play press" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
[ -e "$QD_SCREENSHOT2" ] || fail_with_output

# The comet's row (y 565 from the bottom) and its colour (60, 255, 255).
X1=$(python3 "$ROOT/tests/dot_position.py" "$QD_SCREENSHOT" 0,20,800,60 60,255,255) || fail "no comet in the first screenshot"
X2=$(python3 "$ROOT/tests/dot_position.py" "$QD_SCREENSHOT2" 0,20,800,60 60,255,255) || fail "no comet in the second screenshot"
if [ "$FAILED" -eq 0 ]; then
    MOVED=$((X2 - X1))
    echo "comet ($MODE): x $X1 then $X2, moved $MOVED"
    if [ "$MODE" = hidden ]; then
        [ "$MOVED" -ge 0 ] && [ "$MOVED" -le 22 ] || fail "the hidden comet moved $MOVED pixels (at most 20 expected)"
    else
        [ "$MOVED" -ge 30 ] || fail "the shown comet moved only $MOVED pixels (at least 30 expected)"
    fi
fi
# The other effects change over frames: the fire, the sparkles and the burst (set off at frame 9).
python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT" "$QD_SCREENSHOT2" 100,330,180,450 "fire" || FAILED=1
python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT" "$QD_SCREENSHOT2" 100,190,200,290 "sparkles" || FAILED=1
python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT" "$QD_SCREENSHOT2" 370,70,530,170 "burst" || FAILED=1

[ "$FAILED" -eq 0 ] || fail_with_output
