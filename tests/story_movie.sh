#!/bin/sh
# The story movie and the closing film in the real game, from the demo screen's "Story" and
# "Ending" buttons:
#  - the story film plays: its pictures change between two screenshots and its 1320 Hz tone
#    reaches the wave output; the first subtitle line shows under the picture;
#  - keys typed after "mult_skip" (3 s in the demo settings) lead to the name screen, and the typed
#    name with Enter makes a new player, who is in the saved game after the run;
#  - the closing film opens and a click closes its layer (once);
#  - no error lines, and the game stops in order.
# Frames from the story's start on are slowed past the game's longest step (0.1 s), so that frames
# count film time on any machine: 40 slowed frames are 4 s of film, past the skip time.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
record_sound_to_wave
# The loading screen, the menu's demo button, then "Story" (x 560..759, y 200..263 from the bottom).
export QD_TEST_CLICK="$TO_DEMO_SCREENS;660,368"
LUA_STEPS="12:$SLOW_FRAME"
for frame in $(seq 13 60); do LUA_STEPS="$LUA_STEPS|$frame:$SLOW_FRAME"; done
export QD_TEST_LUA="$LUA_STEPS"
# "Ending" (x 560..759, y 100..163) once the story's layer is gone, then a click that closes it.
export QD_TEST_CLICKS_AT="75:660,468;95:400,300"
export QD_TEST_KEYS="58:=Tess;Return"
export QD_SCREENSHOTS_AT="25:$WORK/film1.png;40:$WORK/film2.png"

start_game
wait_for_files 300 "$WORK/film1.png" "$WORK/film2.png" || fail "no screenshots of the film"
wait_for_log_line "story: end movie closed" || fail "the closing film's layer did not close"
sleep 1
stop_game

[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order \
    "Loading layers/story_movie.xml" \
    "story: movie started" \
    "story: new player Tess" \
    "story: end movie started" \
    "story: end movie closed" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
[ "$(grep -cF "story: end movie closed" "$LOG")" -eq 1 ] || fail "the closing film's layer closed more than once"
grep -qF "Tess" "$SAVED" 2>/dev/null || fail "the new player is not in the saved game"

if [ -e "$WORK/film1.png" ] && [ -e "$WORK/film2.png" ]; then
    # The film's picture: 800 x 448 about the centre (window rows 76..523).
    python3 "$ROOT/tests/region_changed.py" "$WORK/film1.png" "$WORK/film2.png" 0,80,800,520 "film" \
        || fail "the film's picture did not change"
    # The first line (0.5 s to 3 s of film) in white on the black band under the picture, its
    # baseline 40 units above the window's bottom.
    python3 "$ROOT/tests/check_pixels.py" "$WORK/film1.png" "100,524,700,590=255,255,255~60:subtitle" \
        || fail "no subtitle under the film"
fi
if [ -e "$WAVE" ]; then
    python3 "$ROOT/tests/wave_tone.py" "$WAVE" 1320 0.3 || FAILED=1
else
    fail "OpenAL wrote no wave file"
fi

[ "$FAILED" -eq 0 ] || fail_with_output
