#!/bin/sh
# The showcase level in test mode: a click on the lower drawer of the cabinet opens it and releases
# the moth shut in it, which flies out to its second waypoint below the cabinet. The screenshot
# before the click shows the room there, the one well after it the moth (the drawer's burst is over
# by then, and nothing else moves there).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

# The drawer's and the moth's places from the level file (field units, y up): a click point on the
# drawer's wood and the moth's resting place at its second waypoint, both in window pixels.
PLACES=$(python3 - "$DATA/levels/showcase.xml" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
def picture(object_id):
    m = re.search(r'<picture textureId="[^"]*" x="(-?\d+)" y="(-?\d+)" objectId="%s">(.*?)</picture>' % object_id, text)
    return int(m.group(1)), int(m.group(2)), m.group(3)
dx, dy, _ = picture("drawerlow")
mx, my, attributes = picture("moth")
my += int(re.search(r'y2="(-?\d+)"', attributes).group(1))
# The wood right of the handle; the moth's wings (24 x 32, scale 1) spread from its body at mx + 12.
print("%d,%d %d,%d,%d,%d" % (157 + dx + 56, 599 - (dy + 10), 157 + mx - 8, 599 - (my + 24), 157 + mx + 32, 599 - (my + 6)))
PY
) || fail "the showcase has no drawer or moth"
CLICK=${PLACES% *}
REGION=${PLACES#* }

open_ispy_test_mode
export QD_TEST_LUA="$SHOWCASE_LUA"
# Ten clicks on the desk (no miss there), the drawer at frame 33 (after the screenshot "before" at
# frame 30), then sixty on the desk again: the screenshot "after" comes 187 frames (at least 1.5 s
# of game time) after the drawer's click, when the moth's flight of 0.8 s is over.
DESK="60,300"
CLICKS=$DESK
for _ in $(seq 2 10); do CLICKS="$CLICKS;$DESK"; done
CLICKS="$CLICKS;$CLICK"
for _ in $(seq 1 60); do CLICKS="$CLICKS;$DESK"; done
export QD_TEST_CLICK="$CLICKS"
export QD_SCREENSHOT="$WORK/after.png" QD_SCREENSHOT2="$WORK/before.png"
start_game
wait_for_files 240 "$QD_SCREENSHOT" "$QD_SCREENSHOT2" || fail "no screenshots were written"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "ISpy-level started: showcase" \
    "Screenshot saved: $QD_SCREENSHOT2" \
    "Test click at $CLICK" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
if [ -e "$QD_SCREENSHOT" ] && [ -e "$QD_SCREENSHOT2" ]; then
    python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT2" "$QD_SCREENSHOT" "$REGION" "the moth below the cabinet" ||
        fail "no moth came out of the opened drawer"
fi
[ "$FAILED" -eq 0 ] || fail_with_output
