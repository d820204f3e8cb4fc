#!/bin/sh
# Starts the game on the demo data with offscreen video, a private user folder and OpenAL's wave
# output, clicks "Movie" on the first screen and lets the demo clip play to its end, then checks:
#  - the movie screen opens, uploads its group and starts the clip "demo" (clips/demo.xml);
#  - the clip's messages reach the layer's handler in order: scene 1, scene 2, the end, and the end
#    of the closing photo;
#  - the screen shows the first scene (the hill, the subtitle, the "Back" button) and its frames
#    change over time (the bird flies between the two screenshots);
#  - the first subtitle's voice (a 415 Hz voice, tools/soundmaker) reaches the wave output;
#  - the game still stops in order on SIGTERM, without error lines.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
# The game's sound goes to a WAV file instead of the null output.
record_sound_to_wave
# A click on the loading screen once loading has finished, the menu button to the demo screens
# (x 300..499, y 250..313), then the "Movie" button's centre (x 300..499, y 300..363), in window
# pixels from the top-left corner (layer files count y from the bottom of the 800x600 screen).
export QD_TEST_CLICK="$TO_DEMO_SCREENS;400,268"
export QD_SCREENSHOT="$WORK/screen.png"
export QD_SCREENSHOT2="$WORK/screen2.png"

start_game

# The clip takes 9 s and its photo 6 s more; a slow (sanitizer) run on a busy machine gets longer.
wait_for_files 120 "$QD_SCREENSHOT" "$QD_SCREENSHOT2"
wait_for_log_line "demo: movie Finished" || fail "the clip did not finish in time"
wait_for_log_line "demo: movie EndSkipMult" || fail "the closing photo did not end in time"
stop_game

[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "Loading layers/movie.xml" \
    "Test click at 400,268" \
    "demo: handler got movie press" \
    "Automatic upload group: Movie" \
    "demo: movie started" \
    "demo: movie scene 1" \
    "demo: movie scene 2" \
    "demo: movie Finished" \
    "demo: movie EndSkipMult" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

if [ -e "$QD_SCREENSHOT2" ]; then
    # Colours of tools/demo/make-demo-movie's hill and of the demo button; the subtitle's white
    # letters lie in the band at the bottom.
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" \
        "100,520=40,90,50:hill" \
        "700,580=40,90,50:hill, right" \
        "600,50=235,150,60:back button" \
        || FAILED=1
    python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT" "$QD_SCREENSHOT2" 0,100,500,230 "bird" || FAILED=1
else
    fail "no screenshot was written"
fi

if [ -e "$WAVE" ]; then
    python3 "$ROOT/tests/wave_tone.py" "$WAVE" 415 0.3 || fail "the movie's voice did not reach the wave output"
else
    fail "no wave output was written"
fi

[ "$FAILED" -eq 0 ] || fail_with_output
