#!/bin/sh
# The hidden-object level's interface in the real game: the demo's panel (menu, help and hint
# buttons, "Interface" of ISpySettings.xml) slides in when the level starts, the frame's rim is drawn
# round the screen, and the hint button lights up under the mouse.
#  - first screenshot: the panel in place (its wood between the buttons), the menu and hint buttons
#    in their normal look, the frame's rim on the right edge;
#  - a move over the hint button (frame 14), second screenshot: the hint button in its active look.
# The panel's slide is made instant in the data copy, so the frame counts do not depend on speed.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

sed -i 's|shiftY="-40" deltaTime="2"|shiftY="-40" deltaTime="1000"|' "$DATA/ISpySettings.xml"
grep -qF 'deltaTime="1000"' "$DATA/ISpySettings.xml" || fail "the settings copy has no panel to speed up"
printf '\nScreen:pushLayer("ISpyField")\n' >>"$DATA/start.lua"
# The level begins at frame 2, as the click on its start button would begin it (the panel slides in
# with play).
LEVEL='GUI:getLayer("ISpyField")'
export QD_TEST_LUA="2:$LEVEL:getWidget(\"StartButton\"):setVisible(false)|2:$LEVEL:getWidget(\"ISpyField\"):AcceptMessage(Message(\"OnHideCrossISpy\"))"
# Window pixels from the top-left corner; the panel covers logical (650..800, 0..36).
export QD_TEST_MOVES="14:758,583"
export QD_SCREENSHOT="$WORK/screen.png" QD_SCREENSHOT2="$WORK/screen2.png"

start_game
wait_for_files 120 "$QD_SCREENSHOT" "$QD_SCREENSHOT2" || fail "no screenshots were written"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "Level settings read: ISpySettings.xml" \
    "ispy: level started" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Screenshot saved: $QD_SCREENSHOT2" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

# Colours of tools/demo/make-interface-pictures: panel 95,65,35; button 200,160,90 (active x1.2);
# rim 120,80,40. The hint button is read right of its badge, where only its fill shows.
if [ -e "$QD_SCREENSHOT" ] && [ -e "$QD_SCREENSHOT2" ]; then
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT" "700,583=95,65,35:panel" \
        "658,583=200,160,90:menu button" "791,583=200,160,90:hint button" "798,300=120,80,40:frame rim" || FAILED=1
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" "791,583=240,192,108:hint button under the mouse" \
        "658,583=200,160,90:menu button" || FAILED=1
fi

[ "$FAILED" -eq 0 ] || fail_with_output
