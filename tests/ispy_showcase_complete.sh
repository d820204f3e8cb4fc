#!/bin/sh
# The showcase level is complete: its file holds an object of every type of the scene-object
# factory's table (read from the table itself, so a new row without a showcase object fails here),
# and it loads and runs in test mode without an assertion report or an error line. A mouse sweep
# then rolls the cart on its wheels, the ball and the ball in the pond (none of which moves by
# itself) and pulls the balloon down on its cord; the rays and the dust in the window's light
# shimmer on their own. The frames of the sweep are slowed (SLOW_FRAME): a rolling object's step
# is at most 10 ms, so only frames at least that long move it at its designed speed.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

# Every type of the factory's table that the showcase file lacks.
MISSING=$(python3 - "$ROOT/src/SceneObjects/SceneObjectFactory.cpp" "$DATA/levels/showcase.xml" <<'PY'
import re, sys
source = open(sys.argv[1]).read()
body = source[source.index("SceneObjectFactory::table()"):]
body = body[:body.index("{nullptr, nullptr")]
types = re.findall(r'\{"(\w+)",', body)
level = open(sys.argv[2]).read()
used = set(re.findall(r'<attributes [^>]*\btype="(\w+)"', level))
if len(types) < 30:
    print("the factory table could not be read (%d rows)" % len(types))
print(" ".join(t for t in types if t not in used))
PY
)
[ -z "$MISSING" ] || fail "the showcase lacks objects of the types: $MISSING"

# The sweep (window pixels, one a frame from frame 35) and the places to compare, from the level file.
PLAN=$(python3 - "$DATA/levels/showcase.xml" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
def at(object_id):
    m = re.search(r'<picture textureId="[^"]*" x="(-?\d+)" y="(-?\d+)" objectId="%s">' % object_id, text)
    return int(m.group(1)), int(m.group(2))
def window(x, y):
    return 157 + x, 599 - y
moves = []
def stroke(x0, y0, x1, y1, steps):
    for i in range(steps + 1):
        moves.append(window(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps)))
# Each rolling object starts half-way along its track: across the cart's body, then each ball.
cx, cy = at("cart")
stroke(cx + 26, cy + 17, cx + 70, cy + 17, 11)
bx, by = at("rollball")
stroke(bx + 34, by + 16, bx + 62, by + 16, 7)
wx, wy = at("waterball")
stroke(wx + 32, wy + 16, wx + 60, wy + 16, 7)
lx, ly = at("balloon")
stroke(lx + 16, ly + 28, lx + 16, ly + 4, 6)         # down through the balloon
print("MOVES=35:" + ";".join("%d,%d" % m for m in moves))
print("END=%d" % (35 + len(moves)))
def place(label, x0, y0, x1, y1):                    # field rectangle -> window region
    print("PLACE=%s=%d,%d,%d,%d" % (label, 157 + x0, 600 - y1, 157 + x1, 600 - y0))
place("cart", cx, cy - 8, cx + 100, cy + 24)
place("rollball", bx, by, bx + 100, by + 32)
place("waterball", wx, wy, wx + 96, wy + 32)
place("balloon", lx - 24, ly - 44, lx + 56, ly + 36)
rx, ry = at("rays")
place("rays and dust", rx, ry, rx + 104, ry + 88)
PY
) || fail "the showcase lacks a rolling or light object"
MOVES=$(echo "$PLAN" | sed -n 's/^MOVES=//p')
END=$(echo "$PLAN" | sed -n 's/^END=//p')

open_ispy_test_mode
chunks="$SHOWCASE_LUA"
for frame in $(seq 33 $((END + 8))); do chunks="$chunks|$frame:$SLOW_FRAME"; done
export QD_TEST_LUA="$chunks" QD_TEST_MOVES="$MOVES"
export QD_SCREENSHOTS_AT="30:$WORK/before.png;$((END + 8)):$WORK/after.png"
start_game
wait_for_files 300 "$WORK/before.png" "$WORK/after.png" || fail "no screenshots were written"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order "ISpy-level started: showcase" "Level showcase: " "Test move to" "Application shutdown!"
grep -E "ISpyField: |ISpyWidget: |SceneObject|Scene object" "$LOG" 2>/dev/null && fail "log.htm has an assertion report of the level"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

for place in $(echo "$PLAN" | sed -n 's/^PLACE=//p' | tr ' ' '_'); do
    label=$(echo "${place%%=*}" | tr '_' ' ')
    region=${place#*=}
    python3 "$ROOT/tests/region_changed.py" "$WORK/before.png" "$WORK/after.png" "$region" "$label" ||
        fail "$label did not move"
done
[ "$FAILED" -eq 0 ] || fail_with_output
