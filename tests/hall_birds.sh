#!/bin/sh
# The birds of the demo hall (tools/demo/make-bird-data) in the real game:
#  - with the cage bought (look 3) the cage bird sits on the cage's perch at once, the ground birds
#    fly in from the right; two screenshots 50 frames apart differ, and only where birds are (near
#    their yellow, or under the shadow of one taking off or landing) or a character walks by;
#  - two clicks on the cage bird put one of its chirps ("ClickOnBird" 1 to 7, 1800 to 2400 Hz) into
#    the wave output, and the bird leaves its perch.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
open_hall_with_progress 00000003000000000000

# The perch of the cage birds, in window pixels (origin top-left): the bird stands 80 units above the
# bottom of the cage's slot (tools/demo/make-hall-data), 50 right of its left edge.
PERCH=$(python3 - "$ROOT/tools/demo/make-hall-data" <<'PY'
import importlib.machinery, sys
hall = importlib.machinery.SourceFileLoader("hall", sys.argv[1]).load_module()
x, y = hall.slot(hall.KINDS.index("Cage"))
print("%d,%d,%d,%d" % (x + 42, 600 - y - 100, x + 60, 600 - y - 80))
PY
)

# birds.py first.png second.png PERCH: prints "perch1 perch2 changed stray", the bird's pixels in
# the perch region of each picture, the pixels that differ between them and those of them that are
# neither near a bird's yellow in either picture nor a darkening (a shadow) of the other.
cat >"$WORK/birds.py" <<'PY'
import os, sys
sys.path.insert(0, sys.argv[4])
from check_pixels import read_png
from shop_road import load_tool
frames = load_tool(os.path.dirname(os.path.abspath(sys.argv[4])), "make-character-frames")

def load(path):
    width, height, channels, rows = read_png(path)
    return width, height, [[tuple(row[x * channels:x * channels + 3]) for x in range(width)] for row in rows]

def yellow(p):
    return p[0] > 170 and p[1] > 150 and p[2] < 90 and p[0] - p[2] > 120

width, height, a = load(sys.argv[1])
_, _, b = load(sys.argv[2])
x0, y0, x1, y1 = (int(v) for v in sys.argv[3].split(","))
perch = [sum(1 for y in range(y0, y1) for x in range(x0, x1) if yellow(p[y][x])) for p in (a, b)]
R = 40
near = [[False] * width for _ in range(height)]
for picture in (a, b):
    for y in range(height):
        for x in range(width):
            if yellow(picture[y][x]):
                for yy in range(max(0, y - R), min(height, y + R + 1)):
                    row = near[yy]
                    for xx in range(max(0, x - R), min(width, x + R + 1)):
                        row[xx] = True
# The butler and the dog may walk by on a slow machine (more game time between the shots): their
# frames are drawn in strong colours with dark letters, so a change to or from a strong colour, and
# its edge, is theirs. While they fade (in at the door, or between two poses) their pixels are the
# old ones mixed with a figure's colour and its letters' ink: such a change is theirs too.
def strong(p):
    return max(p) - min(p) >= 80
FIGURE_COLOURS = list(frames.DIRECTION_COLOURS.values()) + frames.LOOK_COLOURS
INK = frames.INK
def figure_over(p, q):
    """Whether q is p mixed with one of the figures' colours and their ink."""
    d = [qc - pc for pc, qc in zip(p, q)]
    v = [ic - pc for pc, ic in zip(p, INK)]
    for colour in FIGURE_COLOURS:
        u = [cc - pc for pc, cc in zip(p, colour)]
        uu = sum(x * x for x in u); vv = sum(x * x for x in v); uv = sum(x * y for x, y in zip(u, v))
        ud = sum(x * y for x, y in zip(u, d)); vd = sum(x * y for x, y in zip(v, d))
        det = uu * vv - uv * uv
        if det <= 1e-6 * max(1.0, uu * vv):
            continue
        s = (ud * vv - vd * uv) / det
        t = (vd * uu - ud * uv) / det
        if s < -0.05 or t < -0.05 or s + t > 1.1:
            continue
        if max(abs(dc - s * uc - t * vc) for dc, uc, vc in zip(d, u, v)) <= 16:
            return True
    return False
E = 4
for y in range(height):
    for x in range(width):
        p, q = a[y][x], b[y][x]
        if max(abs(pc - qc) for pc, qc in zip(p, q)) > 8 and (strong(p) or strong(q) or figure_over(p, q) or figure_over(q, p)):
            for yy in range(max(0, y - E), min(height, y + E + 1)):
                row = near[yy]
                for xx in range(max(0, x - E), min(width, x + E + 1)):
                    row[xx] = True
def darker(p, q):
    return all(pc <= qc + 3 for pc, qc in zip(p, q)) and all(pc >= qc * 0.68 - 3 for pc, qc in zip(p, q))
changed = stray = 0
for y in range(height):
    for x in range(width):
        p, q = a[y][x], b[y][x]
        if max(abs(pc - qc) for pc, qc in zip(p, q)) <= 8:
            continue
        changed += 1
        if not near[y][x] and not darker(p, q) and not darker(q, p):
            stray += 1
            if stray <= 5:
                print("stray change at %d,%d: %s -> %s" % (x, y, p, q), file=sys.stderr)
print(perch[0], perch[1], changed, stray)
PY

# 1: the cage bird perched, the others flying in; the second screenshot 50 frames after the first
# (birds on a fast machine move little in 20 frames).
export QD_SCREENSHOT="$WORK/screen.png" QD_SCREENSHOTS_AT="60:$WORK/screen2.png"
QD_SCREENSHOT2="$WORK/screen2.png"
start_game
wait_for_files 240 "$QD_SCREENSHOT" "$QD_SCREENSHOT2"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ -e "$QD_SCREENSHOT" ] && [ -e "$QD_SCREENSHOT2" ] || fail "no screenshots of the hall"
if [ "$FAILED" -eq 0 ]; then
    set -- $(python3 "$WORK/birds.py" "$QD_SCREENSHOT" "$QD_SCREENSHOT2" "$PERCH" "$ROOT/tests")
    echo "perched pixels $1 then $2, $3 changed pixels, $4 of them away from the birds"
    [ "${1:-0}" -gt 20 ] || fail "the cage bird is not on its perch in the first screenshot"
    [ "${2:-0}" -gt 20 ] || fail "the cage bird left its perch by itself"
    [ "${3:-0}" -gt 50 ] || fail "nothing moved between the screenshots: the birds do not fly"
    [ "${4:-1}" -eq 0 ] || fail "the screenshots differ away from the birds"
fi
grep -q "Butterfly_Bird.xml" "$LOG" && grep "Butterfly_Bird.xml" "$LOG" | head -3
[ "$FAILED" -eq 0 ] || fail_with_output

# 2: two clicks on the cage bird (frames 3 and 6): a chirp, and the perch is empty afterwards. How
# many frames the bird needs to clear its perch depends on the machine's pace (its flight runs on
# game time), so screenshots every 6 frames from frame 24 on are searched for an empty perch.
rm -f "$LOG" "$QD_SCREENSHOT" "$QD_SCREENSHOT2"
record_sound_to_wave
SHOTS=""
LAST_SHOT=""
for frame in $(seq 24 6 120); do
    SHOTS="$SHOTS${SHOTS:+;}$frame:$WORK/after$frame.png"
    LAST_SHOT="$WORK/after$frame.png"
done
# The bird on the perch: the perch region's middle, 8 above its bottom.
BIRD=$(echo "$PERCH" | awk -F, '{ printf "%d,%d", ($1 + $3) / 2, $4 - 8 }')
export QD_TEST_CLICK="$BIRD;$BIRD" QD_SCREENSHOT="$WORK/screen.png" QD_SCREENSHOTS_AT="$SHOTS"
start_game
wait_for_files 240 "$QD_SCREENSHOT" "$LAST_SHOT"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ -e "$LAST_SHOT" ] || fail "no screenshots after the click"
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 1800,1900,2000,2100,2200,2300,2400 0.3 || fail "the wave output lacks a bird's chirp"
if [ -e "$QD_SCREENSHOT" ] && [ -e "$LAST_SHOT" ]; then
    EMPTY=""
    for frame in $(seq 24 6 120); do
        set -- $(python3 "$WORK/birds.py" "$QD_SCREENSHOT" "$WORK/after$frame.png" "$PERCH" "$ROOT/tests")
        [ "${2:-1}" -eq 0 ] && EMPTY=$frame && break
    done
    if [ -n "$EMPTY" ]; then
        echo "after the click: the perch is empty at frame $EMPTY"
    else
        echo "after the click: perched pixels $1 then $2 (frame 120)"
        fail "the clicked bird is still on its perch"
    fi
fi
[ "$FAILED" -eq 0 ] || fail_with_output
