#!/bin/sh
# The garden's rain in the real game, on the demo garden (tools/demo/make-garden-data), with
# "DevMode": the key z starts a rain and, pressed again, ends it; a heavy rain started by the
# scripts ("StartRain") puts the rain's loop (2349 Hz) and a roll of thunder (1175, 1397 or 1568 Hz)
# in the wave output, darkens the sky (pixels read back) and fills the puddles, which show against
# the lawn; a z then ends it and the puddles dry (they fade toward the lawn).
# "ClearPuddle" just after the rain begins empties the puddles, which then fill at once instead of
# after their random wait (up to 20 s for a slow one).
# Every frame from the scripted rain on is slowed past the game's longest step (0.1 s), so that
# frames count game time: the rain is strong for 8 s from frame 30, lightning comes within 7 s.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

cat >>"$DATA/start.lua" <<'LUA'
gameInfo:setBool("DevMode", true)
gameInfo:AddNewPlayer("Rainy")
gameInfo:setActivePlayer("Rainy")
gameInfo:setLocalString("GardenGardenProgress", "20000000000000")
OpenGarden()
LUA
record_sound_to_wave
GARDEN='GUI:getLayer("Garden"):getWidget("Garden")'
LUA_STEPS="30:StartRain(20, 0.3, 1.0)|32:$GARDEN:AcceptMessage(Message(\"ClearPuddle\"))|115:$GARDEN:AcceptMessage(Message(\"KeyPress\", \"122\"))"
for frame in $(seq 30 170); do LUA_STEPS="$LUA_STEPS|$frame:$SLOW_FRAME"; done
export QD_TEST_LUA="$LUA_STEPS"
export QD_TEST_KEYS="20:=z;=z"
SHOTS="15:$WORK/before.png"
for frame in 45 50 55 60 100 105 110 125 165; do SHOTS="$SHOTS;$frame:$WORK/rain$frame.png"; done
export QD_SCREENSHOTS_AT="$SHOTS"
start_game
wait_for_files 400 "$WORK/before.png" "$WORK/rain165.png" || fail "no screenshots of the rain"
wait_for_recorded_seconds 1 || fail "the game did not play on for a second"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order "Test key =z" "Garden: rain of 200 s from 0," "Garden: the rain ends" "Garden: rain of 20 s from 0.3, strength 1"
[ "$(grep -oF "Garden: the rain is over" "$LOG" | wc -l)" -eq 2 ] || fail "the two rains did not both end"

# Mean colours of regions (game units, origin bottom-left: x0, y0, x1, y1) in the screenshots.
python3 - "$ROOT/tests" "$ROOT/tools/demo/make-garden-data" "$WORK" <<'PY' || fail "the rain's pictures are wrong"
import importlib.machinery, os, sys
sys.path.insert(0, sys.argv[1])
import check_pixels
garden = importlib.machinery.SourceFileLoader("garden", sys.argv[2]).load_module()
work = sys.argv[3]

def mean(shot, x0, y0, x1, y1):
    width, height, channels, rows = check_pixels.read_png(os.path.join(work, shot))
    total = [0, 0, 0]
    for y in range(y0, y1):
        row = rows[600 - 1 - y]
        for x in range(x0, x1):
            for c in range(3):
                total[c] += row[x * channels + c]
    n = (x1 - x0) * (y1 - y0)
    return [t / n for t in total]

failed = False
sky = lambda shot: mean(shot, 380, 480, 420, 520)
before = sky("before.png")
darkest = min((sky(f"rain{f}.png") for f in (45, 50, 55, 60)), key=sum)
print("sky before %s, darkest in the rain %s" % ([round(v) for v in before], [round(v) for v in darkest]))
if not (darkest[0] <= before[0] - 10 and darkest[1] <= before[1] - 10):
    print("BAD: the rain did not darken the sky")
    failed = True

# A puddle's contrast: how far its middle lies from the lawn beside it at the same height.
W, H = garden.PUDDLE_SIZE
def contrast(shot, px, py):
    inside = mean(shot, px + 32, py + 15, px + 40, py + 21)
    lawn = mean(shot, px + W + 5, py + 15, px + W + 13, py + 21)
    return sum(abs(a - b) for a, b in zip(inside, lawn))
puddles = [(x, y) for x, y, _ in garden.PUDDLES]
full = [max(contrast(f"rain{f}.png", x, y) for f in (100, 105, 110)) for x, y in puddles]
wet = [contrast("rain125.png", x, y) for x, y in puddles]
drier = [contrast("rain165.png", x, y) for x, y in puddles]
print("puddle contrast in the rain %s, after %s, 4 s later %s" % ([round(v) for v in full], [round(v) for v in wet],
                                                                  [round(v) for v in drier]))
if min(full) < 20:
    print("BAD: not every puddle shows in the rain")
    failed = True
if sum(1 for a, b in zip(wet, drier) if a > 10 and b < a - 1) < 2:
    print("BAD: the puddles do not dry after the rain")
    failed = True
sys.exit(1 if failed else 0)
PY
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 2349.3 0.3 || fail "the wave output lacks the rain"
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 1174.7,1396.9,1568.0 0.2 || fail "the wave output lacks the thunder"
[ "$FAILED" -eq 0 ] || fail_with_output
exit 0
