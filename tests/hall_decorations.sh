#!/bin/sh
# The hall's decorations in the real game on the demo hall (tools/demo/make-hall-data), with the TV,
# the aquarium, the clock and the lanterns bought and the local time fixed at 13:45:
#  - a click on the TV switches it on: the wave output holds its film's tone (a click picks one of
#    the channels 1 to 4, whose films sound 3150, 3350, 3550 or 3750 Hz: tools/videomaker --tv);
#  - the clock's hands show 13:45: the minute hand points to the left of the dial's middle, the hour
#    hand up and to the right (pixels read back in the hand's colour, the dial's where no hand is);
#  - the hall's ambient hum ("HallWay.txt", 415 Hz) runs through the wave output beside the
#    clock's tick and the aquarium's bubbles;
#  - a hidden-object level plays its "soundFile" list: the copy's list of "bufet2" is made a loop of
#    the hum, which is then in that run's wave output.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
cp "$DATA/start.lua" "$WORK/start.lua"

# Purchases 5 (TV), 8 (aquarium), 11 (clock) and 14 (lanterns) in their first look.
open_hall_with_progress "00000100100100100000"
record_sound_to_wave
export QD_TEST_LOCAL_TIME=13:45:00
# The TV's screen (its box at (20, 220) to (120, 300) in scene units, tools/demo/make-hall-data) in
# window pixels.
TV=70,340
export QD_TEST_MOVES="40:$TV" QD_TEST_CLICKS_AT="50:$TV"
export QD_SCREENSHOT2="$WORK/hall.png" QD_SCREENSHOTS_AT="30:$WORK/hall.png"
export QD_SCREENSHOT="$WORK/playing.png"
start_game
wait_for_files 240 "$WORK/hall.png" "$QD_SCREENSHOT" || fail "no screenshots of the hall"
# The films last 2 to 5 s; the hum loops from the start.
wait_for_recorded_seconds 8 || fail "the game did not play on for 8 s"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 3150,3350,3550,3750 0.2 || fail "the wave output lacks the TV's film"
# The clock's tick (1865 Hz) replays as soon as it ends and the aquarium bubbles on: no window is the
# hum's alone, so the hum is found by standing out of its neighbouring frequencies, window after window.
python3 "$ROOT/tests/wave_hum.py" "$WAVE" 415 0.01 || fail "the wave output lacks the hall's hum"
grep -q "Error" "$LOG" && grep "Error" "$LOG" | head -5
if [ -e "$WORK/hall.png" ]; then
    # shellcheck disable=SC2046
    python3 "$ROOT/tests/check_pixels.py" "$WORK/hall.png" $(python3 - "$ROOT/tools/demo/make-hall-data" <<'PY'
import importlib.machinery, sys
hall = importlib.machinery.SourceFileLoader("hall", sys.argv[1]).load_module()
x, y = hall.slot(hall.KINDS.index("Clock"))
# The hands turn about the dial's middle, (x + 50, y + 42) in scene units, on a dial turned -30
# degrees about x and -50 about y: half way along, the minute hand (at 9) lies some 5 units left of
# the middle and 3 below it, the hour hand (toward 2, 1.5 times as wide and 0.7 as long) 3 right
# and 5 above. Window rows count from the top.
cx, cy = x + 50, 600 - (y + 42)
hand, dial = "%d,%d,%d" % hall.HAND, "%d,%d,%d" % hall.DIAL
print(f"{cx - 5},{cy + 3}={hand}~40:minute_hand_at_9")
print(f"{cx + 3},{cy - 5}={hand}~40:hour_hand_toward_2")
print(f"{cx + 8},{cy + 8}={dial}~40:no_hand_below_right")
PY
) || fail "the clock's hands do not show 13:45"
fi
[ "$FAILED" -eq 0 ] || fail_with_output

# 2: the level's list, with the level started from its start button (window pixels, as in
# ispy_level.sh).
rm -f "$LOG" "$WAVE"
cp "$WORK/start.lua" "$DATA/start.lua"
printf '\nScreen:pushLayer("ISpyField")\n' >>"$DATA/start.lua"
printf '[HallHum]\r\nvolume=1\r\nloop=true\r\nfade=0.5\r\n' >"$DATA/levels/bufet2_sounds.txt"
unset QD_TEST_MOVES QD_TEST_CLICKS_AT QD_SCREENSHOT2 QD_SCREENSHOTS_AT
export QD_TEST_CLICK="350,310" QD_SCREENSHOT="$WORK/level.png"
start_game
wait_for_files 120 "$QD_SCREENSHOT" || fail "no screenshot of the level"
wait_for_log_line "ispy: level begins" || fail "the level did not begin"
wait_for_recorded_seconds 4 || fail "the level did not play on for 4 s"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 415 0.2 || fail "the level's wave output lacks its ambient loop"
[ "$FAILED" -eq 0 ] || fail_with_output
exit 0
