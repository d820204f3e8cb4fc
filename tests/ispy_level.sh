#!/bin/sh
# The hidden-object level in the real game: the layer "ISpyField" (Panel_GUI.xml) is pushed when
# loading ends; its handler sends "FirstStartLayer", prepares the level and shows its start button;
# a click on it starts the level. Then, with "MaxClicks" 2, three clicks in the scene that hit nothing:
#  - the log shows the settings read and the level started, the third click blocks the mouse and
#    the block ends after the penalty;
#  - the wave output holds the start jingle "ISpyLevelBegin" (1397 Hz), "BlockMouse" (196 Hz) and
#    "UnBlockMouse" (988 Hz);
#  - the game's cursor reports its forbidden look during the block and its normal one after it.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

sed -i 's|<MaxClicks value="[0-9]*"/>|<MaxClicks value="2"/>|' "$DATA/ISpySettings.xml"
grep -qF '<MaxClicks value="2"/>' "$DATA/ISpySettings.xml" || fail "the settings copy has no MaxClicks 2"
printf '\nScreen:pushLayer("ISpyField")\n' >>"$DATA/start.lua"
record_sound_to_wave
# Window pixels from the top-left corner: all right of the desk (x > 157) on the bare wall or on
# scenery that is never ordered (a miss wherever the customers' orders lie).
# The first click is on the start button over the level.
export QD_TEST_CLICK="350,310;400,300;500,250;600,350"
export QD_SCREENSHOT="$WORK/screen.png"

start_game
wait_for_files 120 "$QD_SCREENSHOT" || fail "no screenshot was written"
wait_for_log_line "Cursor: normal" || fail "the block did not end"
# "UnBlockMouse" starts as the block ends: give it time to reach the recording before the stop.
wait_for_recorded_seconds 1 || fail "the game did not play on for a second"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "Level settings read: ISpySettings.xml" \
    "ISpy-level started: bufet2" \
    "Level bufet2: 59 objects" \
    "ispy: level started: Buffet" \
    "Test click at 350,310" \
    "ispy: level begins" \
    "Test click at 400,300" \
    "Test click at 500,250" \
    "Test click at 600,350" \
    "Mouse blocked for 3 s" \
    "Cursor: forbidden" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Mouse free again" \
    "Cursor: normal" \
    "Application shutdown!"
[ "$(grep -oF "Mouse blocked" "$LOG" 2>/dev/null | wc -l)" = 1 ] || fail "the mouse was not blocked exactly once"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

if [ -e "$QD_SCREENSHOT" ]; then
    # The level screen draws the started level over the layer's scene: the room's bare floor
    # (bufet2) right of the desk, the desk's colour left of it.
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT" "420,480=100,80,60:room" "80,500=90,60,40:desk" || FAILED=1
fi
for tone in 1396.9 196 987.8; do
    python3 "$ROOT/tests/wave_tone.py" "$WAVE" "$tone" 0.3 || fail "the wave output lacks the tone of $tone Hz"
done

[ "$FAILED" -eq 0 ] || fail_with_output
