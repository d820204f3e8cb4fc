#!/bin/sh
# The butler in the real game's hall (demo frames from tools/demo/make-character-frames, his settings
# "Velmer_Settings.xml"), sent by the script function "LP_WalkTo" from his start in the room's middle
# up-left towards the rocking chair's side:
#  - he is drawn and walks: screenshots taken along the way hold his tailcoat at places apart, and
#    show his back as he walks up-left (his shirt front does not show);
#  - his footsteps sound by the floor ("PeopleWalk" n at 5150 + 100 n Hz) in the wave output;
#  - his settings, frames and sounds load without a report, and when his walk is done his queue
#    runs dry and asks the script logic "Velmer_Logic" for more;
#  - with "DevMode" switched on while the hall runs, his developer overlay's memory lines appear
#    (pixels read back before and after the switch).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_hall_with_progress "00000000000000000000"
cat >>"$DATA/start.lua" <<'LUA'
SelectHall()
LP_WalkTo(IPoint(203, 300), 0, 1.0)
local velmerLogic = Velmer_Logic
function Velmer_Logic()
    WriteLog("test: Velmer_Logic called")
    velmerLogic()
end
LUA
record_sound_to_wave
SHOTS=""
for n in 20 40 60 80 100 120 140 160; do
    SHOTS="$SHOTS;$n:$WORK/walk$n.png"
done
# The developer switch at frame 170, between two shots of its own.
export QD_SCREENSHOTS_AT="${SHOTS#;};165:$WORK/before_devmode.png;180:$WORK/devmode.png"
export QD_TEST_LUA='170:gameInfo:setBool("DevMode", true)'
start_game
wait_for_files 300 "$WORK/devmode.png" || fail "no screenshot after the developer switch"
# The walk takes some 4.5 s of game time, however many frames that is.
wait_for_log_line "test: Velmer_Logic called" || fail "the butler never asked \"Velmer_Logic\" for a behaviour"
# Let the last footstep play out.
wait_for_recorded_seconds 1 || fail "the game did not play on for a second"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# His tailcoat while he walks up-left in each shot (tools/demo/make-character-frames): its pixel
# count and middle, and the white of his shirt front, which does not show from behind. Kept to the
# area he walks (window x 380 to 760, y 220 to 495).
python3 - "$ROOT" "$WORK" <<'PY' || fail "the butler was not seen walking away up-left"
import os, sys
sys.path.insert(0, os.path.join(sys.argv[1], "tests"))
from check_pixels import read_png
from shop_road import load_tool
frames = load_tool(sys.argv[1], "make-character-frames")
def near(pixel, colour):
    return all(abs(a - b) <= 12 for a, b in zip(pixel, colour))
seen = []
for n in (20, 40, 60, 80, 100, 120, 140, 160):
    path = os.path.join(sys.argv[2], "walk%d.png" % n)
    if not os.path.exists(path):
        continue
    width, height, step, rows = read_png(path)[:4]
    xs, ys, shirt = [], [], 0
    for y in range(220, 495):
        row = rows[y]
        for x in range(380, 760):
            pixel = row[x * step:x * step + 3]
            if near(pixel, frames.BUTLER_COAT):
                xs.append(x)
                ys.append(y)
            shirt += near(pixel, frames.BUTLER_SHIRT)
    if len(xs) >= 500:
        seen.append((n, sum(xs) / len(xs), sum(ys) / len(ys), shirt))
print("tailcoat (shot, middle x, middle y, shirt pixels):", seen)
moved = any(abs(a[1] - b[1]) + abs(a[2] - b[2]) >= 5 for a, b in zip(seen, seen[1:]))
from_behind = any(s[3] < 20 for s in seen)
sys.exit(0 if len(seen) >= 2 and moved and from_behind else 1)
PY

python3 "$ROOT/tests/wave_tone.py" "$WAVE" 5150,5250,5350,5450 0.2 || fail "the wave output holds no footstep"
for report in "Assertion failed" "Resource not found" "no animation" "Not found text"; do
    if grep -q "$report" "$LOG"; then
        grep "$report" "$LOG" | head -3
        fail "the log reports \"$report\""
    fi
done
# The memory lines at (20, 100) and (20, 80): window x 15 to 260, y 480 to 525.
python3 "$ROOT/tests/region_changed.py" "$WORK/before_devmode.png" "$WORK/devmode.png" 15,480,260,525 "memory lines" ||
    fail "the developer overlay's memory lines did not appear"
[ "$FAILED" -eq 0 ] || fail_with_output
