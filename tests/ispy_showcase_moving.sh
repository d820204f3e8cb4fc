#!/bin/sh
# The showcase level in test mode with a mouse sweep across its swinging, turning and mechanical
# objects: the globe is stroked, the compass passed, the propeller, the car and the telephone
# hovered, the washing machine touched, the pendulum and the lamp pushed, the pump's piston lifted,
# the sign pushed and the cushion squashed (the desk clicks that time the screenshot move the mouse
# there too, every third frame). Each object's place differs between the screenshot before the sweep
# and the one right after it; the clouds and the plants move by themselves. The globe's far side stays hidden behind its near side (two probes at spin 0,
# before the sweep), and the glow over the lamp lights with the mouse near it.
#
# Objects that shake to and fro may pass their rest position at the very frame of a screenshot, and
# the sign comes to rest within seconds, so the game runs twice: once ending the sweep on the sign,
# once resting on the cushion below the lamp for 24 frames. Each place must change in at least one
# run.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

# The sweep (window pixels, one a frame from frame 35), the places to compare and the globe's
# probes, from the level file and the pictures' sizes.
plan() {
    python3 - "$DATA/levels/showcase.xml" "$1" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
rest = int(sys.argv[2])
def at(object_id):
    m = re.search(r'<picture textureId="[^"]*" x="(-?\d+)" y="(-?\d+)" objectId="%s">' % object_id, text)
    return int(m.group(1)), int(m.group(2))
def window(x, y):
    return 157 + x, 599 - y
def slot(object_id):
    # The 104 x 88 place of the demo's grid that holds the object, as x0,y0,x1,y1 window pixels.
    x, y = at(object_id)
    sx, sy = 24 + (x - 24) // 104 * 104, 40 + (y - 40) // 88 * 88
    return "%d,%d,%d,%d" % (157 + sx, 512 - sy, 157 + sx + 104, 600 - sy)
moves = []
def stroke(x0, y0, x1, y1, steps):
    for i in range(steps + 1):
        moves.append(window(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps)))
def hover(x, y, frames):
    moves.extend([window(x, y)] * frames)
gx, gy = at("globe")
stroke(gx + 12, gy + 50, gx + 72, gy + 50, 10)     # across the sphere (centre + (40, 50), radius 32)
cx, cy = at("compass")
stroke(cx - 50, cy + 40, cx + 50, cy + 40, 5)
px, py = at("propeller")
hover(px + 32, py + 46, 8)                           # the blades
kx, ky = at("car")
hover(kx + 28, ky + 14, 12)
wx, wy = at("washer")
hover(wx + 32, wy + 38, 3)                           # a touch starts its whole cycle
tx, ty = at("phone")
hover(tx + 28, ty + 14, 15)
mx, my = at("pendulum")
stroke(mx - 10, my + 42, mx + 40, my + 42, 10)
lx, ly = at("swinglamp")
stroke(lx - 10, ly + 20, lx + 50, ly + 20, 10)
ux, uy = at("pump")
stroke(ux + 20, uy + 12, ux + 20, uy + 48, 9)        # up through the piston
# The sign settles within seconds: rightward steps of 20 inside its push area (its picture), each
# run of them started again from its left part (the step back is too strong to count, as is the one
# from the desk, where a click has just moved the mouse). Without a rest it is pushed last, with one
# it is pushed before the cushion.
def push_sign():
    sx, sy = at("sign")
    for _ in range(4):
        stroke(sx + 6, sy + 20, sx + 46, sy + 20, 2)
dx, dy = at("cushion")
if rest:
    push_sign()
stroke(dx + 28, dy + 36, dx + 28, dy + 8, 4)         # down through the cushion, then rest on it
hover(dx + 28, dy + 8, rest)
if not rest:
    push_sign()
print("MOVES=35:" + ";".join("%d,%d" % m for m in moves))
# The desk's clicks set the screenshot 7 frames after the last one: just after the sweep.
print("CLICKS=%d" % ((35 + len(moves) - 7 + 2) // 3))
for object_id in ("sign", "pendulum", "swinglamp", "globe", "plant", "compass", "propeller", "pump", "cushion",
                  "car", "phone", "washer", "tree"):
    print("PLACE=%s=%s" % (object_id, slot(object_id)))
# The clouds' band over the top row, left of the spray.
print("PLACE=clouds=157,0,677,45")
# The glow's disc (80 x 80) around the lamp.
ox, oy = at("lampglow")
print("GLOW=%d,%d,%d,%d" % (157 + ox, 599 - (oy + 80) + 1, 157 + ox + 80, 600 - oy))
# The sphere's centre and two points half a radius left and right of it.
print("GLOBE=%d,%d" % window(gx + 40, gy + 50))
PY
}

# Each frame is 1/30 s of game time, as at the frame rates the sweep was laid out for: the glow
# lights within the rest on the cushion, the level has faded in by the screenshot "before".
export QD_TEST_TIME_FACTOR=2

# One run: the screenshot "before" at frame 30, "after" right after a sweep that rests $1 frames.
run_sweep() {
    PLAN=$(plan "$1") || { fail "the showcase lacks a moving object"; return; }
    MOVES=$(echo "$PLAN" | sed -n 's/^MOVES=//p')
    CLICK_COUNT=$(echo "$PLAN" | sed -n 's/^CLICKS=//p')
    CLICKS="60,300"
    for _ in $(seq 2 "$CLICK_COUNT"); do CLICKS="$CLICKS;60,300"; done
    rm -f "$LOG" "$WORK/before.png" "$WORK/after.png"
    export QD_TEST_LUA="$SHOWCASE_LUA" QD_TEST_MOVES="$MOVES" QD_TEST_CLICK="$CLICKS"
    export QD_SCREENSHOT="$WORK/after.png" QD_SCREENSHOT2="$WORK/before.png"
    start_game
    wait_for_files 300 "$QD_SCREENSHOT" "$QD_SCREENSHOT2" || fail "no screenshots were written"
    stop_game
    [ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
    check_log_order "ISpy-level started: showcase" "Screenshot saved: $QD_SCREENSHOT2" "Test move to" \
        "Screenshot saved: $QD_SCREENSHOT" "Application shutdown!"
    grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
    cp "$WORK/before.png" "$WORK/before$1.png" 2>/dev/null
    cp "$WORK/after.png" "$WORK/after$1.png" 2>/dev/null
}

open_ispy_test_mode
run_sweep 0
run_sweep 24
[ "$FAILED" -eq 0 ] || fail_with_output

PLAN=$(plan 0)
for place in $(echo "$PLAN" | sed -n 's/^PLACE=//p'); do
    label=${place%%=*}
    region=${place#*=}
    python3 "$ROOT/tests/region_changed.py" "$WORK/before0.png" "$WORK/after0.png" "$region" "$label (first run)" ||
        python3 "$ROOT/tests/region_changed.py" "$WORK/before24.png" "$WORK/after24.png" "$region" \
            "$label (second run)" || fail "$label did not move"
done

# The glow: many pixels of its disc brighter in every channel after the mouse rested near the lamp
# (the lamp's own picture swings over a small part of it).
GLOW=$(echo "$PLAN" | sed -n 's/^GLOW=//p')
python3 "$ROOT/tests/region_brighter.py" "$WORK/before24.png" "$WORK/after24.png" "$GLOW" 800 "the lamp's glow" ||
    fail "the lamp's glow did not light"

# The globe at spin 0 (before the sweep): its near side only, the bands of longitude facing the
# viewer on either side of its centre, above the equator's line. The band right of the centre is
# drawn before the far side's band there, so only the depth test keeps it in front.
GLOBE=$(echo "$PLAN" | sed -n 's/^GLOBE=//p')
GX=${GLOBE%,*}
GY=${GLOBE#*,}
python3 "$ROOT/tests/check_pixels.py" "$WORK/before0.png" "$((GX - 16)),$((GY - 8))=200,60,60:near side left of the centre" \
    "$((GX + 16)),$((GY - 8))=40,160,60:near side right of the centre" || fail "the globe shows its far side"

[ "$FAILED" -eq 0 ] || fail_with_output
