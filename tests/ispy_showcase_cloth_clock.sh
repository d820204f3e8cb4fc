#!/bin/sh
# The showcase level in test mode with the local time fixed at 15:00:30 (QD_TEST_LOCAL_TIME): the
# clock with hand pictures shows its hour hand pointing right, its minute hand up and its second hand
# down, with its cap over the pivot; the clock with line hands shows dark lines the same ways. A
# mouse sweep to and fro across the curtain ripples it: its place differs between a screenshot
# before the sweep and one right after it.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

# The sweep (window pixels, one a frame from frame 35), the screenshot frames, the curtain's place
# and the clocks' probes, from the level file.
PLAN=$(python3 - "$DATA/levels/showcase.xml" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
def at(object_id):
    m = re.search(r'<picture textureId="[^"]*" x="(-?\d+)" y="(-?\d+)" objectId="%s">' % object_id, text)
    return int(m.group(1)), int(m.group(2))
def window(x, y):
    return 157 + x, 599 - y
cx, cy = at("curtain")   # 96 x 80, hung from its top
moves = []
for _ in range(3):
    moves += [window(cx - 8 + 12 * i, cy + 30) for i in range(10)]
    moves += [window(cx + 100 - 12 * i, cy + 30) for i in range(10)]
print("MOVES=35:" + ";".join("%d,%d" % m for m in moves))
print("AFTER=%d" % (35 + len(moves)))
print("CURTAIN=%d,%d,%d,%d" % (157 + cx, 600 - (cy + 80), 157 + cx + 96, 600 - cy))
# Offsets from the pivot (40, 40) of each clock, in field units (y up).
kx, ky = at("clock")
px, py = window(kx + 40, ky + 40)
hands = [(12, 0, "30,30,130", "hour hand at 3 o'clock"), (0, 18, "30,110,40", "minute hand at 12"),
         (0, -18, "200,30,30", "second hand at 6"), (0, 0, "200,170,60", "cap over the pivot"),
         (-12, 0, "235,225,200", "no hand at 9 o'clock")]
print("CLOCK=" + " ".join("%d,%d=%s:%s" % (px + dx, py - dy, colour, label.replace(" ", "_"))
                          for dx, dy, colour, label in hands))
# The line hands, 1 unit wide: a small box about each, with enough dark pixels in it.
lx, ly = at("lineclock")
qx, qy = window(lx + 40, ly + 40)
boxes = [(2, -3, 27, 4, "hour line at 3 o'clock"), (-3, 2, 4, 29, "minute line at 12"),
         (-3, -29, 4, -2, "second line at 6")]
print("LINES=" + " ".join("%d,%d,%d,%d=143,137,122:%s" % (qx + x0, qy - y1, qx + x1, qy - y0, label.replace(" ", "_"))
                          for x0, y0, x1, y1, label in boxes))
PY
) || { echo "the showcase lacks the curtain or a clock"; exit 1; }
MOVES=$(echo "$PLAN" | sed -n 's/^MOVES=//p')
AFTER=$(echo "$PLAN" | sed -n 's/^AFTER=//p')

open_ispy_test_mode
export QD_TEST_LUA="$SHOWCASE_LUA" QD_TEST_MOVES="$MOVES" QD_TEST_LOCAL_TIME=15:00:30
export QD_SCREENSHOTS_AT="30:$WORK/before.png;$AFTER:$WORK/after.png"
start_game
wait_for_files 300 "$WORK/before.png" "$WORK/after.png" || fail "no screenshots were written"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order "ISpy-level started: showcase" "Screenshot saved: $WORK/before.png" "Test move to" \
    "Screenshot saved: $WORK/after.png" "Application shutdown!"
grep -qE "ISpyField: |ISpyWidget: |SceneObject|Scene object" "$LOG" 2>/dev/null &&
    fail "log.htm has a report of the level's objects"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
[ "$FAILED" -eq 0 ] || fail_with_output

# The time stands still, so both screenshots show the same hands.
for shot in before after; do
    # shellcheck disable=SC2046
    python3 "$ROOT/tests/check_pixels.py" "$WORK/$shot.png" $(echo "$PLAN" | sed -n 's/^CLOCK=//p') ||
        fail "the clock with hand pictures does not show 15:00:30 ($shot)"
    # shellcheck disable=SC2046
    python3 "$ROOT/tests/check_pixels.py" "$WORK/$shot.png" $(echo "$PLAN" | sed -n 's/^LINES=//p') ||
        fail "the clock with line hands does not show 15:00:30 ($shot)"
done

python3 "$ROOT/tests/region_changed.py" "$WORK/before.png" "$WORK/after.png" \
    "$(echo "$PLAN" | sed -n 's/^CURTAIN=//p')" "the curtain" || fail "the sweep did not ripple the curtain"

[ "$FAILED" -eq 0 ] || fail_with_output
