#!/bin/sh
# The money text of a collected pile in the real game, in test mode on "bufet2": the typed "+"
# serves the seated customers, who leave their money on the desk; a click on the first seat's
# money spot sends the coins flying and pops up "+" and the amount as an animated letter text over
# the desk. The text shows (white letters where the desk had none) and is gone again once it has
# played; the log has no missing text and no error line. QD_KEEP_SHOTS names a folder to keep the
# screenshots in.
#
# From frame 290 on every frame is made slow (a sleeping script), so that each frame counts as the
# longest frame, 0.1 s: frame numbers are then times.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_ispy_test_mode
# By frame 300 (3 s of game time at the least) the three customers are seated; twelve "+" serve
# them one find at a time (the first seat first). The pile's coins may be taken 2.3 s after it
# was left; the click comes 4.5 s after the last key.
CLICK=360
KEYS="=+"
for _ in $(seq 2 12); do KEYS="$KEYS;=+"; done
export QD_TEST_KEYS="300:$KEYS"
chunks="289:WriteLog(\"test: slow frames\")"
frame=290
while [ "$frame" -le $((CLICK + 30)) ]; do
    chunks="$chunks|$frame:$SLOW_FRAME"
    frame=$((frame + 1))
done
export QD_TEST_LUA="$chunks"
# The first seat's money spot (window pixels).
export QD_TEST_CLICKS_AT="$CLICK:102,496"
# Before the click, the text playing (it appears in the frame after the click, 0.3 into its
# animation, and plays for 0.7 s: gone by the fifth frame) and after it. The seat's next customer
# shows 0.7 s to 3.5 s after the money is taken (a random wait) and slides in from the left over
# a second, its card's white letters reaching the text's place only after that: eight frames after
# the click the text has gone and no card can have come.
export QD_SCREENSHOTS_AT="$((CLICK - 1)):$WORK/before.png;$((CLICK + 3)):$WORK/pop.png;$((CLICK + 8)):$WORK/after.png"

start_game
wait_for_files 400 "$WORK/after.png" || fail "the run did not reach the frame after the text"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order "ISpy-level started: bufet2" "test: slow frames" "Test key =+" "Developer find at seat 0" \
    "Application shutdown!"
grep -qF "Not found text" "$LOG" 2>/dev/null && fail "log.htm has a missing text"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

# The text's place: "+" and the amount in white "BigMoney" letters, centred 110 units right of the
# first seat and 46 above its money spot; the upper half of the letters (window pixels), above the
# developer overlay's white lines.
REGION=113,466,175,486
python3 "$ROOT/tests/region_changed.py" "$WORK/before.png" "$WORK/pop.png" "$REGION" "the money text" || FAILED=1
python3 "$ROOT/tests/check_pixels.py" "$WORK/pop.png" "$REGION=255,255,255:white letters" >"$WORK/check.txt" ||
    { cat "$WORK/check.txt"; FAILED=1; }
# Before the click and once the text has played no letters.
for picture in before after; do
    if python3 "$ROOT/tests/check_pixels.py" "$WORK/$picture.png" "$REGION=255,255,255" >/dev/null 2>&1; then
        fail "white letters in the text's place $picture the text"
    fi
done
[ -n "${QD_KEEP_SHOTS:-}" ] && cp "$WORK"/*.png "$QD_KEEP_SHOTS"/
[ "$FAILED" -eq 0 ] || fail_with_output
