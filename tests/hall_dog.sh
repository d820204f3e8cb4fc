#!/bin/sh
# The dog in the demo hall with its kennel bought (purchase 3) and the story "FirstQuest" shown,
# "DevMode" on so that the dog logs its messages:
#  - a script makes the butler play the stick game on the carpet: the log shows the dog's
#    "StartPlayDog", "GoToPalka", "TakePalka", "GivePalkaToPeople" and "GivePalka" in this order;
#  - the thrown stick is on screen before the dog takes it and gone afterwards (pixels read back
#    from a series of screenshots: the stick's colour of tools/demo/make-hall-data);
#  - a click on the dog plays one of its voices "ClickOnDog" n (7850 to 8650 Hz) into the wave output;
#  - the log holds no assertion and no script error.
# Frames 61 to 175 each count 0.1 s of game time (slow frames), so the game runs the same whatever
# the machine's speed: the stick game ends within some 7 s, the screenshots cover its first throw.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
record_sound_to_wave
open_hall_with_progress 00010000000000000000
cat >>"$DATA/start.lua" <<'LUA'
gameInfo:setBool("DevMode", true)
gameInfo:SetShowHistory("FirstQuest")
SelectHall()
GetPers("Velmer"):SetPosition(IPoint(426, 260))
GetPers("Dog"):SetPosition(IPoint(471, 308))
LUA

PLAY='SelectHall(); GetPers("Velmer"):FastFinishCurrentBehaviuor(true); LP_RunPlayWithDogInPoint("HallCarpet")'
# The butler's game ends and the dog sits still at (200, 400) for the click: window (200, 180) is 20 units above its feet.
# Both drop what they are doing first: the butler may have thrown again, and a dog still running for
# that stick would leave the spot before the click.
SIT='SelectHall(); local v = GetPers("Velmer"); v:FastFinishCurrentBehaviuor(true); v:SetPosition(IPoint(600, 300)); local d = GetPers("Dog"); d:FastFinishCurrentBehaviuor(true); d:SetPosition(IPoint(200, 400)); d:Wait(100)'
LUA="60:$PLAY"
SHOTS="58:$WORK/shot_058.png"
frame=61
while [ "$frame" -le 175 ]; do
    if [ "$frame" -eq 160 ]; then
        LUA="$LUA|$frame:$SIT; $SLOW_FRAME"
    else
        LUA="$LUA|$frame:$SLOW_FRAME"
    fi
    if [ $((frame % 3)) -eq 0 ] && [ "$frame" -le 123 ]; then
        SHOTS="$SHOTS;$frame:$WORK/shot_$(printf %03d "$frame").png"
    fi
    frame=$((frame + 1))
done
export QD_TEST_LUA="$LUA"
export QD_SCREENSHOTS_AT="$SHOTS;180:$WORK/end.png"
export QD_TEST_MOVES="163:199,180;200,180"
export QD_TEST_CLICKS_AT="165:200,180"
start_game
wait_for_files 400 "$WORK/end.png" || fail "the game did not reach its last screenshot"
# Let the click's voice play a second before stopping.
wait_for_recorded_seconds 1 || fail "the game did not play on for a second"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order "Test script at frame 60" "Dog: message [StartPlayDog]" "Dog: message [GoToPalka]" \
    "Dog: message [TakePalka]" "Dog: message [GivePalkaToPeople]" "Dog: message [GivePalka]"

# The stick's pixels in every screenshot: it shows up once thrown and is gone once taken (the butler
# may throw again: one sighting followed by a screenshot without it is enough).
python3 - "$ROOT/tools/demo/make-hall-data" "$ROOT/tests" "$WORK" <<'PY' || fail "the stick was not seen thrown and then taken away"
import glob, importlib.machinery, sys
hall = importlib.machinery.SourceFileLoader("hall", sys.argv[1]).load_module()
sys.path.insert(0, sys.argv[2])
from check_pixels import read_png

def stick_pixels(path):
    width, height, channels, rows = read_png(path)
    return sum(1 for y in range(100, 500) for x in range(250, 650)
               if all(abs(rows[y][x * channels + c] - hall.STICK[c]) <= 12 for c in range(3)))

shots = sorted(glob.glob(sys.argv[3] + "/shot_*.png"))
counts = [stick_pixels(path) for path in shots]
print("stick pixels by screenshot:", counts)
base = counts[0]
seen = [i for i, n in enumerate(counts) if n >= base + 60]
if not seen:
    sys.exit("the stick never showed")
if not any(n <= base + 5 for n in counts[seen[0] + 1:]):
    sys.exit("the stick did not go away")
PY

python3 "$ROOT/tests/wave_tone.py" "$WAVE" 7850,7950,8050,8150,8250,8350,8450,8550,8650 0.2 ||
    fail "the wave output holds no voice of the dog after the click"
grep -q "Dog: message \[ClickInDialog\]" "$LOG" && fail "the click reached a dialogue"
if grep -q "Assertion failed\|LUA: Error" "$LOG"; then
    grep "Assertion failed\|LUA: Error" "$LOG" | head -5
    fail "the log reports an assertion or a script error"
fi
[ "$FAILED" -eq 0 ] || fail_with_output
