#!/bin/sh
# Starts the game on the demo data with offscreen video, OpenAL writing a wave file and a click on
# "Widgets", then checks that the widget screen's video plays in the running program:
#  - the video widget's film is opened and its frames change over time (two screenshots differ in
#    the video's rectangle), and a drawn frame has the film's colours: its warm yellow ball;
#  - its sound (tones above the music's) reaches the wave output, and the demo's music (the loop's
#    arpeggio, started by start.lua) is loud enough to be heard;
#  - the circular button is drawn;
#  - the game still stops in order on SIGTERM.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
record_sound_to_wave
# A click on the loading screen once loading has finished, the menu button to the demo screens
# (x 300..499, y 250..313), then the demo screen's "Widgets" button (x 300..499, y 200..263), in
# window pixels from the top-left corner (layer files count y from the bottom of the 800x600 screen).
export QD_TEST_CLICK="$TO_DEMO_SCREENS;400,368"
export QD_SCREENSHOT="$WORK/screen.png"
export QD_SCREENSHOT2="$WORK/screen2.png"

start_game
wait_for_files 120 "$QD_SCREENSHOT" "$QD_SCREENSHOT2"
# Three more seconds of the film's sound in the recording (game time, however slow the machine).
wait_for_recorded_seconds 3 || fail "the recording did not take three more seconds of sound"
stop_game

[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order \
    "demo: widgets got Layer Init 0" \
    "demo: video plays" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

if [ -e "$QD_SCREENSHOT" ] && [ -e "$QD_SCREENSHOT2" ]; then
    # The video widget's rectangle: x 340..467, y 260..355 from the bottom (top-left rows 244..339).
    python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT" "$QD_SCREENSHOT2" 340,245,468,340 "video" \
        || fail "the video's picture did not change between the screenshots"
    # The film's ball (Y 235 at its centre, Cb 90, Cr 170) is the only warm yellow in its frames;
    # the background's greys and tints never come near it.
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" "340,245,468,340=255,235,160:the film's ball" || FAILED=1
    # The circular button (its corner at 360, 100 from the bottom): the script's "BlendFactor" 128
    # fills the lower half of its disc with the gold second core; above the label, the blue core.
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" "392,487=230,190,60:round button, filled half" \
        "392,455=60,140,200:round button, core" || FAILED=1
else
    fail "the screenshots were not written"
fi
if [ -e "$WAVE" ]; then
    python3 "$ROOT/tests/wave_tone.py" "$WAVE" 880,987.77,1174.66 0.3 || FAILED=1
    # The music loop's notes (tools/soundmaker), at a level of at least 1 % of full scale.
    python3 "$ROOT/tests/wave_tone.py" "$WAVE" 246.94,261.63,293.66,329.63,349.23,392,440,493.88,523.25,587.33 0.5 0.01 \
        || fail "the demo's music is not audible in the wave output"
else
    fail "OpenAL wrote no wave file"
fi

[ "$FAILED" -eq 0 ] || fail_with_output
